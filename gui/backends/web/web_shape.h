// The page's element for a window and for each control: its tag and the
// attributes that make it what it is. The build writes them into the
// page's first frame (gui/backends/html) and the program makes or takes
// over the same in the page (web_dom.js), so a change to the window's
// markup is made here alone. What changes while the program runs (a
// caption, the focus, whether a control is in view) is not part of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/backend.h"

namespace gui::web {

struct Attribute {
  std::string_view name;
  std::string value;
};

struct Shape {
  std::string_view tag;
  std::vector<Attribute> attributes;
};

// The window's element; it holds its controls' elements in stored order.
[[nodiscard]] Shape WindowShape();
// A polite live region beside the window, where what comes into view is
// announced (inside the window it would hold a second copy of a caption).
[[nodiscard]] Shape AnnouncerShape();
// A control's element holds its text in one element of kTextClass. A
// button is a tab stop by itself, a text element only when asked; the name
// is what the page's first frame and the program find a control by.
[[nodiscard]] Shape ControlShape(ControlKind kind, std::string_view name, bool tab_stop);
inline constexpr std::string_view kTextClass = "text";
// The attribute that names a control, for the page to find it by.
inline constexpr std::string_view kControlName = "data-control";

// As web_dom.js takes it: the tag, then each name and value, separated by
// the unit separator (which no tag, name or value holds).
[[nodiscard]] std::string Flatten(const Shape& shape);

}  // namespace gui::web
