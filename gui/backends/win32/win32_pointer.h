// The pointer facts of one window, as its mouse messages give them: where
// the pointer is in the client area, when it has left, and its presses.
#pragma once

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

class Win32Pointer {
 public:
  explicit Win32Pointer(WindowSink& sink) : sink_(sink) {}

  // The window the pointer's places are reported in.
  void Attach(HWND window) { window_ = window; }

  // A mouse message came to `receiver` (the window or one of its children)
  // with its place in `lparam`.
  void Moved(HWND receiver, LPARAM lparam);
  void Left();
  // Whether the system may go on with the press (or the release).
  [[nodiscard]] bool Pressed(HWND receiver, LPARAM lparam, const ControlSink* target);
  [[nodiscard]] bool Released(HWND receiver, LPARAM lparam);

 private:
  // The place of the message being handled in the window's client
  // coordinates: the screen point the system recorded for it, which stays
  // true when the receiver has moved since (its own coordinates in `lparam`
  // do not). Only a press that the cursor cannot have made (its screen
  // point lies off the window: a touch, another program) has nothing but
  // its own coordinates.
  [[nodiscard]] PointerReport Report(HWND receiver, LPARAM lparam, bool press) const;
  [[nodiscard]] bool InClientArea(Point at) const;

  WindowSink& sink_;
  HWND window_ = nullptr;
};

}  // namespace gui::win32
