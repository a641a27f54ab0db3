// A window as the page's markup holds it before the program runs: the
// element web_dom.js would make for it, with its controls, marked so that
// the program adopts them; and the style rules that draw it as the layer
// laid it out. The page places the window itself, in the middle of the
// viewport and scaled down to fit it, since the viewport is not known when
// the page is written; the program places it again once it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/backend.h"
#include "gui/backends/web/web_font.h"

namespace gui::html {

class HtmlBackend;
class HtmlControl;

class HtmlWindow final : public WindowDriver {
 public:
  HtmlWindow(HtmlBackend& backend, const WindowSpec& params);
  HtmlWindow(const HtmlWindow&) = delete;
  HtmlWindow& operator=(const HtmlWindow&) = delete;
  HtmlWindow(HtmlWindow&&) = delete;
  HtmlWindow& operator=(HtmlWindow&&) = delete;
  ~HtmlWindow() override;

  std::unique_ptr<ControlDriver> CreateControl(const ControlSpec& params, ControlSink& sink) override;
  [[nodiscard]] CellPerEm FaceCellPerEm(const FontSpec& /*font*/) override { return web::kCellPerEm; }
  // A viewport of unknown size, where the page places the window itself.
  [[nodiscard]] ScreenGeometry Screen() override;
  void SetBounds(const Bounds& bounds) override { bounds_ = bounds; }
  void SetCaption(std::string_view utf8) override { caption_ = utf8; }
  void Show() override { shown_ = true; }
  void Hide() override { shown_ = false; }

  [[nodiscard]] bool Shown() const { return shown_; }
  void WriteMarkup(std::string& out) const;
  void WriteStyle(std::string& out) const;

  // For the controls.
  void Focus(const HtmlControl& control) { focused_ = &control; }
  void Forget(const HtmlControl& control);

 private:
  HtmlBackend* backend_;
  std::string name_;
  std::string caption_;
  Bounds bounds_;
  bool shown_ = false;
  std::vector<HtmlControl*> controls_;
  const HtmlControl* focused_ = nullptr;
};

}  // namespace gui::html
