// The Win32 back end: window class, application icon, message loop, the
// start-up error box and the executable's own resources.
//
// Implements: a window class of its own with BUTTON and STATIC children
// (common controls 6); GDI fonts, kept per window, and text measures with
// them; the screen from the system's metrics and work area, and the frame
// of the border style; the text scale from the screen's DPI; pointer facts
// from mouse messages, a pen's and a finger's told apart by their mark;
// Tab, Enter on a focused button and the close request; labels out of view
// reported off screen to screen readers (MSAA); the error message box; the
// icon; resources from the executable's own.
// Lacks: zoom (a desktop window keeps its size); more than one pointer (a
// finger comes as the mouse the system makes of it); screen changes (a
// display change is not reported).
#pragma once

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"
#include "gui/non_copyable.h"

namespace gui::win32 {

class Win32Backend final : public Backend, private NonCopyable {
 public:
  ~Win32Backend() override;

  void Initialize() override;
  std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  void Run() override;
  void Quit() override;
  void ShowError(std::string_view title, std::string_view message) override;
  [[nodiscard]] std::optional<std::string_view> FindResource(std::string_view name) const override;
  [[nodiscard]] double TextScale() const override;

 private:
  // Tab and Enter go to the window of ours the message is meant for.
  bool RouteKey(const MSG& message) const;

  HINSTANCE instance_ = nullptr;
  ATOM window_class_ = 0;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  bool running_ = false;
  bool quit_requested_ = false;
};

}  // namespace gui::win32
