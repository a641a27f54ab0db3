/*
 * Works out where a window's children lie and which points of them are not covered by a sibling.
 * Positions are client coordinates taken from Children, and ToScreen turns them into the screen
 * coordinates that pointer input needs.
 */
#include "window_geometry.h"

#include <cstdio>

namespace e2e {

std::string Describe(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof(text), "(%ld,%ld %ldx%ld)", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return text;
}

POINT ToScreen(HWND window, POINT client) {
  const RECT origin = ClientRectOnScreen(window);
  return {origin.left + client.x, origin.top + client.y};
}

std::optional<RECT> RectOf(HWND window, const std::wstring& text) {
  const auto children = Children(window);
  const Child* child = FindChild(children, text);
  return child != nullptr ? std::optional(child->rect) : std::nullopt;
}

// Relies on the list being topmost first: only siblings before the target can cover it. A target
// missing from the list is unreachable.
bool Reachable(const std::vector<Child>& children, const Child& target, POINT p) {
  if (p.x < 0 || p.y < 0 || p.x >= kWindowWidth || p.y >= kWindowHeight ||
      PtInRect(&target.rect, p) == FALSE) {
    return false;
  }
  for (const Child& above : children) {
    if (above.hwnd == target.hwnd) {
      return true;
    }
    if (PtInRect(&above.rect, p) != FALSE) {
      return false;
    }
  }
  return false;
}

std::optional<POINT> ReachablePoint(const std::vector<Child>& children, const Child& target) {
  // After a jump "Нет" may lie mostly under "Да", leaving a strip a few
  // pixels wide: a person can still reach it, so must the client.
  for (const LONG margin : {4L, 0L}) {
    const RECT& r = target.rect;
    for (LONG y = r.top + margin; y < r.bottom - margin; ++y) {
      for (LONG x = r.left + margin; x < r.right - margin; ++x) {
        if (Reachable(children, target, {x, y})) {
          return POINT{x, y};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace e2e
