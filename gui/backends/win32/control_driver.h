// A native BUTTON or STATIC child of a survey window.
#pragma once

#include <string>

#include "gui/backend.h"
#include "gui/backends/win32/gdi_font.h"
#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

class ControlDriver final : public gui::ControlDriver {
 public:
  // Creates the child window; it is placed in the stacking order by the
  // window that owns it.
  ControlDriver(HWND parent, ControlKind kind, ControlSink& sink);
  ControlDriver(const ControlDriver&) = delete;
  ControlDriver& operator=(const ControlDriver&) = delete;
  ControlDriver(ControlDriver&&) = delete;
  ControlDriver& operator=(ControlDriver&&) = delete;
  ~ControlDriver() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;
  [[nodiscard]] Extent PreferredSize() const override;

  [[nodiscard]] HWND Handle() const { return hwnd_; }
  [[nodiscard]] ControlKind Kind() const { return kind_; }
  // Keyboard activation (Space is the button's own, Enter comes from here).
  void Activate() { sink_.NativeClick(); }

  // The driver behind a child window of ours, or null.
  static ControlDriver* FromHandle(HWND hwnd);
  // The parent's WM_COMMAND for a button click.
  static void OnCommand(HWND control, WORD code);

 private:
  static LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleButton(UINT message, WPARAM wparam, LPARAM lparam);
  void PointerArrived();
  [[nodiscard]] bool UnderCursor() const;
  // Whether the point of the message being handled lies on the button at
  // its current place.
  [[nodiscard]] bool MessageOnButton() const;
  void ApplyFont();

  HWND hwnd_ = nullptr;
  WNDPROC original_proc_ = nullptr;
  ControlKind kind_;
  ControlSink& sink_;
  std::wstring text_;
  LOGFONTW logical_font_{};
  bool face_missing_ = false;
  UniqueFont font_;
  std::int32_t fit_width_ = 0;
  Bounds bounds_;
  bool placed_ = false;
  // Whether the pointer is known to be on the button at its current place;
  // every move of the button forgets it.
  bool pointer_inside_ = false;
};

}  // namespace gui::win32
