// A top-level window: its native frame, children, Tab and close request.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"
#include "gui/backends/win32/win32_control.h"
#include "gui/backends/win32/win32_font.h"
#include "gui/backends/win32/win32_pointer.h"
#include "gui/non_copyable.h"

namespace gui::win32 {

class Win32Window final : public WindowDriver, private NonCopyable {
 public:
  // Throws gui::Error when the system refuses the window.
  Win32Window(ATOM window_class, const WindowSpec& params, WindowSink& sink);
  ~Win32Window() override;

  std::unique_ptr<ControlDriver> CreateControl(const ControlSpec& params, ControlSink& sink) override;
  [[nodiscard]] Extent MeasureText(std::string_view utf8, const FontSpec& font) override;
  // GDI draws a cell height at the fractional scale that makes the cell
  // exactly that tall (Liberation Sans Narrow at 64: 56.5 px to the em),
  // which no whole em gives back: it is given the cell height.
  [[nodiscard]] CellPerEm FaceCellPerEm(const FontSpec& /*font*/) override { return {0, 0}; }
  [[nodiscard]] ScreenGeometry Screen() override;
  void SetBounds(const Bounds& bounds) override;
  void SetCaption(std::string_view utf8) override;
  void Show() override;
  void Hide() override;

  // Tab, Shift+Tab and Enter for this window; true when the key was used.
  bool HandleKey(const MSG& message);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void PlaceInStack(HWND child, std::int32_t stacking);
  // The outer rectangle around a client area of that size at that place.
  [[nodiscard]] RECT OuterRect(const Bounds& bounds) const;

  HWND hwnd_ = nullptr;
  WindowSink& sink_;
  DWORD style_ = 0;
  DWORD ex_style_ = 0;
  FontCache fonts_;
  Win32Pointer pointer_;
  std::vector<std::pair<std::int32_t, HWND>> stack_;  // top first
};

}  // namespace gui::win32
