// Forwards a control's changes to its element.
#include "gui/backends/web/web_control.h"

#include <string>

#include "gui/backends/web/web_dom.h"
#include "gui/backends/web/web_events.h"
#include "gui/backends/web/web_font.h"
#include "gui/backends/web/web_shape.h"

namespace gui::web {

// Each call on a control becomes one call to the page's DOM functions under the handle AddControl
// gave out. That handle is the only state kept here, so text, place and font are passed on without
// being remembered.
WebControl::WebControl(std::int32_t window, const ControlSpec& params, ControlSink& sink)
    : handle_(AddControl(sink)) {
  const std::string shape = ControlShape(params.kind, params.name, params.tab_stop);
  survey_dom_control_create(handle_, window, params.stacking, shape.data(), shape.size(), kTextShape.data(),
                            kTextShape.size());
  // These calls find the element by its handle, so they must follow its creation.
  SetBounds(params.bounds);
  SetFont(params.font);
  SetText(params.text);
}

WebControl::~WebControl() {
  survey_dom_control_destroy(handle_);
  // Given up last, so the destroy call still names a registered handle.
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
  // ToCss leaves the squeeze out, so it travels separately, in thousandths.
  survey_dom_control_set_font(handle_, css.family.data(), css.family.size(), css.size, font.squeeze);
}

void WebControl::SetFocus() { survey_dom_control_focus(handle_); }

void WebControl::SetInView(bool in_view) { survey_dom_control_set_in_view(handle_, in_view ? 1 : 0); }

}  // namespace gui::web
