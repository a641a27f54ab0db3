// Forwards a window's changes to its element and measures text the way its
// controls draw it.
#include "gui/backends/web/web_window.h"

#include <string>

#include "gui/backends/web/web_control.h"
#include "gui/backends/web/web_dom.h"
#include "gui/backends/web/web_events.h"
#include "gui/backends/web/web_font.h"
#include "gui/backends/web/web_shape.h"

namespace gui::web {

// Ties one window of the layer to one element of the page through the handle AddWindow gives out,
// the only state held here. Construction registers the sink, creates the element, then sets
// caption and bounds; showing it is left to Show. Controls are created under the same handle, and
// text and viewport sizes are asked of the page on each call.
WebWindow::WebWindow(const WindowSpec& params, WindowSink& sink) : handle_(AddWindow(sink)) {
  survey_dom_window_create(handle_, params.name.data(), params.name.size(), kWindowShape.data(),
                           kWindowShape.size(), kAnnouncerShape.data(), kAnnouncerShape.size());
  SetCaption(params.caption);
  SetBounds(params.bounds);
}

WebWindow::~WebWindow() {
  survey_dom_window_destroy(handle_);
  RemoveWindow(handle_);
}

std::unique_ptr<ControlDriver> WebWindow::CreateControl(const ControlSpec& params, ControlSink& sink) {
  // The handle names the parent element; the control keeps no reference to this object.
  return std::make_unique<WebControl>(handle_, params, sink);
}

Extent WebWindow::MeasureText(std::string_view utf8, const FontSpec& font) {
  const CssFont css = ToCss(font);
  Extent extent;
  // The page is not told the squeeze, so this width is the uncondensed one. Scaling it then rounds
  // up, to keep a fraction of a pixel from being cut off: 101 at squeeze 800 gives 81799 / 1000 =
  // 81, not 80.
  survey_dom_measure_text(utf8.data(), utf8.size(), css.family.data(), css.family.size(), css.size,
                          &extent.width, &extent.height);
  // A condensed text is drawn narrower by the same factor.
  extent.width = (extent.width * font.squeeze + 999) / 1000;
  return extent;
}

ScreenGeometry WebWindow::Screen() {
  Bounds view;
  survey_dom_viewport(&view.width, &view.height);
  ScreenGeometry screen;
  screen.desktop = view;
  screen.monitor = view;
  screen.work_area = view;
  screen.can_zoom = true;
  return screen;
}

void WebWindow::SetBounds(const Bounds& bounds) {
  survey_dom_window_set_bounds(handle_, bounds.left, bounds.top, bounds.width, bounds.height);
}

void WebWindow::SetZoom(double zoom) { survey_dom_window_set_zoom(handle_, zoom); }

void WebWindow::SetCaption(std::string_view utf8) {
  survey_dom_window_set_caption(handle_, utf8.data(), utf8.size());
}

void WebWindow::Show() { survey_dom_window_show(handle_); }

void WebWindow::Hide() { survey_dom_window_hide(handle_); }

}  // namespace gui::web
