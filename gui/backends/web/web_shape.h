// The page's element for a window and for each control: its tag and the
// attributes that make it what it is. The build writes them into the
// page's first frame (gui/backends/html) and the program makes or takes
// over the same in the page (web_dom.js), so a change to the window's
// markup is made here alone. What changes while the program runs (a
// caption, the focus, whether a control is in view) is not part of it.
//
// A shape is written flat, as web_dom.js takes it: the tag, then each
// attribute's name and value, all separated by kSeparator, which no tag,
// attribute or control name holds.
#pragma once

#include <string>
#include <string_view>

#include "gui/backend.h"

namespace gui::web {

inline constexpr char kSeparator = '|';

// The window's element; it holds its controls' elements in stored order.
inline constexpr std::string_view kWindowShape = "div|class|window|role|dialog";
// A polite live region beside the window, where what comes into view is
// announced (inside the window it would hold a second copy of a caption).
inline constexpr std::string_view kAnnouncerShape =
    "div|class|announce|role|status|aria-live|polite|aria-atomic|true";
// The element inside a control that holds its text.
inline constexpr std::string_view kTextShape = "span|class|text";
// A control's element: a button is a tab stop by itself, a text element
// only when asked; kControlName holds the name the page's first frame and
// the program find it by.
[[nodiscard]] std::string ControlShape(ControlKind kind, std::string_view name, bool tab_stop);
inline constexpr std::string_view kControlName = "data-control";

}  // namespace gui::web
