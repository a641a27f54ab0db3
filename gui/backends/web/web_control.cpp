// Forwards a control's changes to its element.
#include "gui/backends/web/web_control.h"

#include "gui/backends/web/web_dom.h"
#include "gui/backends/web/web_events.h"
#include "gui/backends/web/web_font.h"

namespace gui::web {

namespace {

// The element web_dom.js makes for a kind of control.
std::int32_t DomKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return kDomLabel;
    case ControlKind::Button:
      return kDomButton;
  }
  return kDomLabel;
}

}  // namespace

WebControl::WebControl(std::int32_t window, const ControlSpec& params, ControlSink& sink)
    : handle_(AddControl(sink)) {
  survey_dom_control_create(handle_, window, DomKind(params.kind), params.stacking, params.tab_stop ? 1 : 0);
  SetBounds(params.bounds);
  SetFont(params.font);
  SetText(params.text);
}

WebControl::~WebControl() {
  survey_dom_control_destroy(handle_);
  RemoveControl(handle_);
}

void WebControl::SetBounds(const Bounds& bounds) {
  survey_dom_control_set_bounds(handle_, bounds.left, bounds.top, bounds.width, bounds.height);
}

void WebControl::SetText(std::string_view utf8) {
  survey_dom_control_set_text(handle_, utf8.data(), utf8.size());
}

void WebControl::SetFont(const FontSpec& font) {
  const CssFont css = ToCss(font);
  survey_dom_control_set_font(handle_, css.family.data(), css.family.size(), css.size, font.squeeze);
}

void WebControl::SetFocus() { survey_dom_control_focus(handle_); }

}  // namespace gui::web
