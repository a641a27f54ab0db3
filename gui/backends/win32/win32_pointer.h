// The pointer facts of one window, as its mouse messages give them: where
// the pointer is, when the system says it has left, and its presses.
#pragma once

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

class Win32Pointer {
 public:
  explicit Win32Pointer(WindowSink& sink) : sink_(sink) {}

  // The window the pointer's places are reported in.
  void Attach(HWND window) { window_ = window; }

  // A message came to `receiver` (the window or one of its children);
  // a mouse message is reported, with its place in `lparam`. `target` is
  // the control a press goes to (null: the window itself). False when the
  // system must drop the message: a press the layer spent, or its release.
  [[nodiscard]] bool Dispatch(HWND receiver, UINT message, LPARAM lparam, const ControlSink* target);

 private:
  void Moved(HWND receiver, LPARAM lparam);
  void Left();
  [[nodiscard]] bool Pressed(HWND receiver, LPARAM lparam, const ControlSink* target);
  [[nodiscard]] bool Released(HWND receiver, LPARAM lparam);
  // The place of the message being handled in the window's client
  // coordinates: the screen point the system recorded for it, which stays
  // true when the receiver has moved since (its own coordinates in `lparam`
  // do not). Only a press that the cursor cannot have made (its screen
  // point lies off the window: a touch, another program) has nothing but
  // its own coordinates.
  [[nodiscard]] PointerReport Report(HWND receiver, LPARAM lparam, bool press) const;

  WindowSink& sink_;
  HWND window_ = nullptr;
};

}  // namespace gui::win32
