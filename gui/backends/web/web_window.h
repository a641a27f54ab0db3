// A window as an element of the page (a div in the role of a dialog),
// placed in the viewport as the layer says.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gui/backend.h"
#include "gui/backends/web/web_font.h"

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
  [[nodiscard]] CellPerEm FaceCellPerEm(const FontSpec& /*font*/) override { return kCellPerEm; }
  // The viewport, as one monitor with no frame and nothing docked, where a
  // window too large for it is drawn smaller.
  [[nodiscard]] ScreenGeometry Screen() override;
  void SetBounds(const Bounds& bounds) override;
  // A CSS scale from the window's top-left; the pointer is still reported
  // in the window's own pixels.
  void SetZoom(double zoom) override;
  void SetCaption(std::string_view utf8) override;
  void Show() override;
  void Hide() override;

 private:
  std::int32_t handle_;
};

}  // namespace gui::web
