// A native BUTTON or STATIC child of a survey window.
#pragma once

#include <string>

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"
#include "gui/backends/win32/win32_font.h"

namespace gui::win32 {

class Win32Control final : public ControlDriver {
 public:
  // Creates the child window; the window that owns it places it in the
  // stacking order.
  Win32Control(HWND parent, const ControlSpec& params, ControlSink& sink, FontCache& fonts);
  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;
  Win32Control(Win32Control&&) = delete;
  Win32Control& operator=(Win32Control&&) = delete;
  ~Win32Control() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;

  [[nodiscard]] HWND Handle() const { return hwnd_; }
  [[nodiscard]] ControlKind Kind() const { return kind_; }
  // Keyboard activation (Space is the button's own, Enter comes from here).
  void Activate() { sink_.NativeClick(); }

  // The control behind a child window of ours, or null.
  static Win32Control* FromHandle(HWND hwnd);
  // The parent's WM_COMMAND for a button click.
  static void OnCommand(HWND control, WORD code);
  // A pointer move was reported to this window of ours (a survey window
  // where no button lies under the pointer).
  static void PointerMovedOn(HWND hwnd) { pointer_on_ = hwnd; }

 private:
  static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleButton(UINT message, WPARAM wparam, LPARAM lparam);
  void PointerArrived();
  [[nodiscard]] bool UnderCursor() const;
  // Whether the point of the message being handled lies on the button at
  // its current place.
  [[nodiscard]] bool MessageOnButton() const;

  HWND hwnd_ = nullptr;
  WNDPROC original_proc_ = nullptr;
  ControlKind kind_;
  ControlSink& sink_;
  FontCache& fonts_;
  // Whether the pointer is known to be on the button at its current place;
  // every move of the button forgets it.
  bool pointer_inside_ = false;
  // The window of ours the last pointer move was reported to. Wine reports
  // a leave only when its tracking timer next looks, so a move reported
  // elsewhere since counts as a leave too.
  static inline HWND pointer_on_ = nullptr;
};

}  // namespace gui::win32
