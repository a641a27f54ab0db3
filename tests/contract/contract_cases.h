// The contract every back end keeps, as data: one window with overlapping
// controls and a parked one, every place a window can be asked to go, and
// what the pointer and the keyboard must find there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/backend.h"

namespace contract {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct ControlDef {
  gui::ControlKind kind;
  const char* name;  // also its caption, so a native control can be found by its text
  gui::Bounds bounds;
  std::int32_t tab_order;
};

// The window's stored place and client size.
inline constexpr gui::Bounds kStoredWindow{37, 45, 320, 200};
// Where a control lies while it is parked: below the client area, still in
// the tab chain.
inline constexpr std::int32_t kParkedTop = 1000;
// A client point no control covers, where the pointer waits between moves.
inline constexpr Point kRest{300, 10};

// In stored (creation) order: the labels first, so only the layer's
// ranking, not the order of creation, can put the buttons above them.
std::span<const ControlDef> Controls();
const ControlDef& Control(const char* name);

// Every window position and border style the reader accepts, by their
// stored names.
struct PlacementCase {
  gui::WindowPosition position;
  gui::FormBorderStyle border;
  std::string name;  // "poScreenCenter/bsNone"
};
std::vector<PlacementCase> PlacementCases();

// Screens the in-memory back end reports; none starts its work area at 0,0.
struct ScreenCase {
  const char* name;
  gui::ScreenGeometry screen;
};
std::span<const ScreenCase> Screens();

// Places worked out by hand, not by the layer's own function.
struct PlacementAnchor {
  const char* screen;
  gui::WindowPosition position;
  gui::FormBorderStyle border;
  Point outer_top_left;
};
std::span<const PlacementAnchor> PlacementAnchors();

// A client point and the button that must take the pointer there ("" for
// none: a label never does).
struct StackCase {
  const char* what;
  Point at;
  const char* button;
};
std::span<const StackCase> StackCases();

// Tab or Shift+Tab from a control, and where the focus must land.
struct TabCase {
  const char* from;
  bool backwards;
  const char* to;
};
std::span<const TabCase> TabCases();

// A point of the control that nothing ranked above it covers.
Point FreePointOf(const char* name);

std::string Describe(const gui::Bounds& b);
std::string Describe(Point p);

}  // namespace contract
