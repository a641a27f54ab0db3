// A window as a div of the page with role="dialog", placed against the
// viewport.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gui/backend.h"

namespace gui::web {

class WebWindow final : public WindowDriver {
 public:
  WebWindow(const WindowSpec& params, WindowSink& sink);
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;
  WebWindow(WebWindow&&) = delete;
  WebWindow& operator=(WebWindow&&) = delete;
  ~WebWindow() override;

  std::unique_ptr<ControlDriver> CreateControl(const ControlSpec& params, ControlSink& sink) override;
  [[nodiscard]] Extent MeasureText(std::string_view utf8, const FontSpec& font) override;
  // The viewport (see survey_dom_screen), as one monitor with no frame and
  // nothing docked.
  [[nodiscard]] ScreenGeometry Screen() override;
  void SetBounds(const Bounds& bounds) override;
  void SetCaption(std::string_view utf8) override;
  void Show() override;
  void Hide() override;

 private:
  std::int32_t handle_;
};

}  // namespace gui::web
