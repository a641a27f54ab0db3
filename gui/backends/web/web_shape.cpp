// The page's elements, written once for the first frame and the program.
#include "gui/backends/web/web_shape.h"

namespace gui::web {

Shape WindowShape() { return {"div", {{"class", "window"}, {"role", "dialog"}}}; }

Shape AnnouncerShape() {
  return {"div",
          {{"class", "announce"}, {"role", "status"}, {"aria-live", "polite"}, {"aria-atomic", "true"}}};
}

Shape ControlShape(ControlKind kind, std::string_view name, bool tab_stop) {
  const bool button = kind == ControlKind::Button;
  Shape shape{button ? "button" : "div", {}};
  if (button) {
    shape.attributes.push_back({"type", "button"});
  }
  shape.attributes.push_back({"class", button ? "control button" : "control label"});
  if (button != tab_stop) {
    shape.attributes.push_back({"tabindex", tab_stop ? "0" : "-1"});
  }
  shape.attributes.push_back({kControlName, std::string(name)});
  return shape;
}

std::string Flatten(const Shape& shape) {
  std::string out(shape.tag);
  for (const Attribute& attribute : shape.attributes) {
    out += '\x1f';
    out += attribute.name;
    out += '\x1f';
    out += attribute.value;
  }
  return out;
}

}  // namespace gui::web
