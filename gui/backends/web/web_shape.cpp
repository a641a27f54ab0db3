// The page's elements, written once for the first frame and the program.
#include "gui/backends/web/web_shape.h"

namespace gui::web {

namespace {

void Add(std::string& shape, std::string_view name, std::string_view value) {
  shape += kSeparator;
  shape += name;
  shape += kSeparator;
  shape += value;
}

}  // namespace

std::string ControlShape(ControlKind kind, std::string_view name, bool tab_stop) {
  const bool button = kind == ControlKind::Button;
  std::string shape = button ? "button|type|button|class|control button" : "div|class|control label";
  if (button != tab_stop) {
    Add(shape, "tabindex", tab_stop ? "0" : "-1");
  }
  Add(shape, kControlName, name);
  return shape;
}

}  // namespace gui::web
