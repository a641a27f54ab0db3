// A native BUTTON or STATIC child of a top-level window.
#pragma once

#include <string>

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"
#include "gui/backends/win32/win32_font.h"
#include "gui/backends/win32/win32_pointer.h"
#include "gui/non_copyable.h"

namespace gui::win32 {

class Win32Control final : public ControlDriver, private NonCopyable {
 public:
  // Creates the child window; the window that owns it places it in the
  // stacking order.
  Win32Control(HWND parent, const ControlSpec& params, ControlSink& sink, FontCache& fonts,
               Win32Pointer& pointer);
  ~Win32Control() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;
  void SetInView(bool in_view) override;

  [[nodiscard]] HWND Handle() const { return hwnd_; }

  // The parent's WM_COMMAND for a button click.
  static void OnCommand(HWND control, WORD code);

 private:
  // The control behind a child window of ours, or null.
  static Win32Control* FromHandle(HWND hwnd);
  static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleButton(UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK LabelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // Whether the label behind a window handle lies out of view now.
  static bool OutOfView(HWND hwnd);

  HWND hwnd_ = nullptr;
  WNDPROC original_proc_ = nullptr;
  ControlKind kind_;
  bool in_view_ = true;
  ControlSink& sink_;
  FontCache& fonts_;
  Win32Pointer& pointer_;
};

}  // namespace gui::win32
