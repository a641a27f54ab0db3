// The Win32 back end: window class, application icon, message loop and the
// start-up error box.
#pragma once

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

class Backend final : public gui::Backend {
 public:
  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  Backend(Backend&&) = delete;
  Backend& operator=(Backend&&) = delete;
  ~Backend() override;

  void Initialize() override;
  std::unique_ptr<gui::WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  void Run() override;
  void Quit() override;
  void ShowError(std::string_view title, std::string_view message) override;

 private:
  // Tab and Enter go to the survey window the message is meant for.
  bool RouteKey(const MSG& message) const;

  HINSTANCE instance_ = nullptr;
  ATOM window_class_ = 0;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
  bool running_ = false;
  bool quit_requested_ = false;
};

}  // namespace gui::win32
