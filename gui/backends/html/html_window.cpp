// A window's element and the rules that place it in the viewport.
#include "gui/backends/html/html_window.h"

#include <algorithm>

#include "gui/backends/html/html_backend.h"
#include "gui/backends/html/html_control.h"
#include "gui/backends/web/web_shape.h"

namespace gui::html {

HtmlWindow::HtmlWindow(HtmlBackend& backend, const WindowSpec& params)
    : backend_(&backend), name_(params.name), caption_(params.caption), bounds_(params.bounds) {}

HtmlWindow::~HtmlWindow() { backend_->Forget(*this); }

std::unique_ptr<ControlDriver> HtmlWindow::CreateControl(const ControlSpec& params, ControlSink& /*sink*/) {
  auto control = std::make_unique<HtmlControl>(*this, params);
  controls_.push_back(control.get());
  return control;
}

ScreenGeometry HtmlWindow::Screen() {
  ScreenGeometry screen;
  screen.can_place = false;
  return screen;
}

void HtmlWindow::Forget(const HtmlControl& control) {
  std::erase(controls_, &control);
  if (focused_ == &control) {
    focused_ = nullptr;
  }
}

// Busy until the program has taken the window over: what is seen before
// cannot be used yet.
void HtmlWindow::WriteMarkup(std::string& out) const {
  const std::string_view tag = AppendStartTag(out, web::kWindowShape);
  out += " aria-label=\"";
  AppendEscaped(out, caption_);
  out += "\" aria-busy=\"true\" data-window=\"";
  AppendEscaped(out, name_);
  out += "\">\n";
  for (const HtmlControl* control : controls_) {
    control->WriteMarkup(out, control == focused_);
  }
  out += "</";
  out += tag;
  out += ">\n";
  const std::string_view announcer_tag = AppendStartTag(out, web::kAnnouncerShape);
  out += "></";
  out += announcer_tag;
  out += ">\n";
}

namespace {

// Where a window of `size` starts when it is centred in `room`, `zoom`
// times as large, in whole pixels as the layer places it.
std::string Centred(std::string_view room, const std::string& size, const std::string& zoom) {
  return "round(down,(" + std::string(room) + " - " + size + "*" + zoom + ")/2,1px)";
}

}  // namespace

// In the middle of the viewport, drawn smaller where the viewport is too
// small for it; a browser without round() or trigonometric functions keeps
// it whole, centred.
void HtmlWindow::WriteStyle(std::string& out) const {
  const std::string width = std::to_string(bounds_.width) + "px";
  const std::string height = std::to_string(bounds_.height) + "px";
  const std::string zoom = "min(1,tan(atan2(100vw," + width + ")),tan(atan2(100vh," + height + ")))";
  AppendMarker(out, "data-window", name_);
  out += "{width:" + width + ";height:" + height;
  out += ";left:calc((100vw - " + width + ")/2);top:calc((100vh - " + height + ")/2)";
  out += ";left:" + Centred("100vw", width, zoom) + ";top:" + Centred("100vh", height, zoom);
  out += ";scale:" + zoom + "}\n";
  std::string scope;
  AppendMarker(scope, "data-window", name_);
  scope += '>';
  for (const HtmlControl* control : controls_) {
    control->WriteStyle(out, scope);
  }
}

}  // namespace gui::html
