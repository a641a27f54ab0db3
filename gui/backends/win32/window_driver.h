// A top-level survey window: its native frame, children, focus chain and
// close request.
#pragma once

#include <memory>
#include <vector>

#include "gui/backend.h"
#include "gui/backends/win32/control_driver.h"
#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

class WindowDriver final : public gui::WindowDriver {
 public:
  // Throws gui::Error when the system refuses the window.
  WindowDriver(ATOM window_class, const WindowSpec& params, WindowSink& sink);
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;
  WindowDriver(WindowDriver&&) = delete;
  WindowDriver& operator=(WindowDriver&&) = delete;
  ~WindowDriver() override;

  std::unique_ptr<gui::ControlDriver> CreateControl(ControlKind kind, std::string_view name,
                                                    ControlSink& sink) override;
  void SetTabOrder(std::span<gui::ControlDriver* const> order) override;
  void SetBounds(const Bounds& bounds) override;
  void SetCaption(std::string_view utf8) override;
  void Show() override;
  void Hide() override;

  // Tab, Shift+Tab and Enter for this window; true when the key was used.
  bool HandleKey(const MSG& message);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void MoveFocus(bool backwards);
  void PlaceInStack(const ControlDriver& control);

  HWND hwnd_ = nullptr;
  WindowSink& sink_;
  WindowSpec params_;
  std::vector<HWND> buttons_;  // creation order, which is also top to bottom
  std::vector<HWND> tab_order_;
  HWND last_focus_ = nullptr;
};

}  // namespace gui::win32
