// Where things are in the survey window, as the automation client sees it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "survey_process.h"
#include "win.h"

namespace e2e {

inline constexpr LONG kWindowWidth = 426;
inline constexpr LONG kWindowHeight = 191;

// "(left,top widthxheight)"
std::string Describe(const RECT& r);
POINT ToScreen(HWND window, POINT client);
std::optional<RECT> RectOf(HWND window, const std::wstring& text);
// Whether the point lies on the control, inside the window, with no control
// above it covering it there.
bool Reachable(const std::vector<Child>& children, const Child& target, POINT p);
// A point of the control inside the window that no control above it covers:
// well inside where possible, else on whatever strip is left free. Nothing
// when it lies wholly under others.
std::optional<POINT> ReachablePoint(const std::vector<Child>& children, const Child& target);

}  // namespace e2e
