// The contract's cases.
#include "contract_cases.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "gui/reader/registry.h"

namespace contract {

namespace {

using gui::ControlKind;
using gui::FormBorderStyle;
using gui::WindowPosition;

// A overlaps B; C overlaps the label; P and the second label start parked.
constexpr std::array kControls{
    ControlDef{ControlKind::Label, "LabelL", {150, 100, 120, 40}, -1},
    ControlDef{ControlKind::Label, "LabelP", {180, kParkedTop, 100, 30}, -1},
    ControlDef{ControlKind::Button, "ButtonA", {20, 20, 100, 40}, 2},
    ControlDef{ControlKind::Button, "ButtonB", {70, 40, 100, 40}, 0},
    ControlDef{ControlKind::Button, "ButtonC", {180, 110, 100, 40}, 1},
    ControlDef{ControlKind::Button, "ButtonP", {20, kParkedTop, 80, 30}, 3},
};

// The rectangles are the whole desktop, the primary screen and its work area, followed by the
// frame: {3, 23, 3, 3} turns a 320 x 200 client into 326 x 226. The anchors below follow from
// these. Centred on the second screen without a frame, x is 1920 + (1280 - 320) / 2 = 2400.
// Centred on its desktop, x would be (3200 - 320) / 2 = 1440, which is left of the work area and
// so becomes 1920. Where the last flag is false, the anchor keeps the stored 37,45.
const std::array kScreens{
    ScreenCase{"panel-on-top",
               {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 32, 1280, 992}, {3, 23, 3, 3}, true}},
    ScreenCase{"primary-at-1920",
               {{0, 0, 3200, 1080}, {1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, {4, 30, 4, 4}, true}},
    ScreenCase{"system-places",
               {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 27, 1280, 997}, {3, 23, 3, 3}, false}},
    // Narrower than the window, beside a left panel.
    ScreenCase{"narrower-than-the-window",
               {{0, 0, 300, 400}, {0, 0, 300, 400}, {10, 0, 290, 400}, {3, 23, 3, 3}, true}},
};

// Client 320 x 200 stored at 37,45; framed 326 x 226 on the first screen,
// 328 x 234 on the second.
constexpr std::array kAnchors{
    PlacementAnchor{"panel-on-top", WindowPosition::Designed, FormBorderStyle::Single, {37, 45}},
    PlacementAnchor{"panel-on-top", WindowPosition::Default, FormBorderStyle::None, {0, 32}},
    PlacementAnchor{"panel-on-top", WindowPosition::ScreenCenter, FormBorderStyle::None, {480, 412}},
    PlacementAnchor{"panel-on-top", WindowPosition::ScreenCenter, FormBorderStyle::Single, {477, 399}},
    PlacementAnchor{"panel-on-top", WindowPosition::DesktopCenter, FormBorderStyle::Dialog, {477, 399}},
    PlacementAnchor{"primary-at-1920", WindowPosition::ScreenCenter, FormBorderStyle::None, {2400, 412}},
    PlacementAnchor{"primary-at-1920", WindowPosition::DesktopCenter, FormBorderStyle::None, {1920, 440}},
    PlacementAnchor{"primary-at-1920", WindowPosition::DesktopCenter, FormBorderStyle::Sizeable, {1920, 423}},
    PlacementAnchor{
        "primary-at-1920", WindowPosition::DefaultPosOnly, FormBorderStyle::ToolWindow, {1920, 0}},
    PlacementAnchor{
        "primary-at-1920", WindowPosition::OwnerFormCenter, FormBorderStyle::SizeToolWin, {2396, 395}},
    PlacementAnchor{"system-places", WindowPosition::ScreenCenter, FormBorderStyle::None, {37, 45}},
    // A desktop window keeps its size where it does not fit: its left edge
    // on the work area's, the rest past the screen's right edge.
    PlacementAnchor{
        "narrower-than-the-window", WindowPosition::ScreenCenter, FormBorderStyle::None, {10, 100}},
    PlacementAnchor{
        "narrower-than-the-window", WindowPosition::DesktopCenter, FormBorderStyle::Single, {10, 87}},
};

// An empty name means that no control gets the pointer. The edge rows follow from C's bounds: left
// 180 and width 100 cover columns 180 to 279, top 110 and height 40 cover rows 110 to 149. Moving
// a control in kControls means working these points out again.
constexpr std::array kStack{
    StackCase{"A over B where they overlap", {95, 50}, "ButtonA"},
    StackCase{"A where it lies alone", {40, 30}, "ButtonA"},
    StackCase{"B where A leaves it free", {150, 70}, "ButtonB"},
    StackCase{"C over the label created before it", {200, 120}, "ButtonC"},
    StackCase{"the label alone takes no pointer", {160, 105}, ""},
    StackCase{"C's last row", {200, 149}, "ButtonC"},
    StackCase{"just below C", {200, 150}, ""},
    StackCase{"C's last column", {279, 145}, "ButtonC"},
    StackCase{"just right of C", {280, 145}, ""},
    StackCase{"an empty place", kRest, ""},
};

// The chain by TabOrder: B, C, A, then the parked P.
constexpr std::array kTabs{
    TabCase{"ButtonB", false, "ButtonC"}, TabCase{"ButtonC", false, "ButtonA"},
    TabCase{"ButtonA", false, "ButtonP"}, TabCase{"ButtonP", false, "ButtonB"},
    TabCase{"ButtonB", true, "ButtonP"},  TabCase{"ButtonC", true, "ButtonB"},
    TabCase{"ButtonA", true, "ButtonC"},  TabCase{"ButtonP", true, "ButtonA"},
};

// Left and top belong to the rectangle, right and bottom do not, in line with the edge rows of
// kStack. A rectangle of zero width or height contains no point.
bool Inside(const gui::Bounds& b, Point p) {
  return p.x >= b.left && p.x < b.left + b.width && p.y >= b.top && p.y < b.top + b.height;
}

// Takes the names from the reader's own table, so the cases cover exactly what a description can
// say.
std::span<const gui::EnumName> NamesOf(std::string_view property) {
  const gui::PropertyDef* def = gui::FindProperty(gui::FormProperties(), property);
  // Throws because an empty list would quietly leave PlacementCases with nothing to check.
  if (def == nullptr) {
    throw std::logic_error("the reader has no window property " + std::string(property));
  }
  return def->names;
}

}  // namespace

std::span<const ControlDef> Controls() { return kControls; }

// Matches the exact spelling, case included, unlike the reader's lookups. It returns a reference
// into kControls, not a copy; FreePointOf depends on that when it compares addresses.
const ControlDef& Control(const char* name) {
  const auto* it = std::find_if(kControls.begin(), kControls.end(),
                                [&](const ControlDef& c) { return std::string_view(c.name) == name; });
  if (it == kControls.end()) {
    throw std::out_of_range("no contract control " + std::string(name));
  }
  return *it;
}

// Pairs every position with every border style: 8 x 6 = 48 cases with the present tables. The
// border changes fastest, so the labels run "poDesigned/bsNone", "poDesigned/bsSingle" and so on.
std::vector<PlacementCase> PlacementCases() {
  std::vector<PlacementCase> cases;
  for (const gui::EnumName& position : NamesOf("Position")) {
    for (const gui::EnumName& border : NamesOf("BorderStyle")) {
      cases.push_back({static_cast<WindowPosition>(position.value),
                       static_cast<FormBorderStyle>(border.value),
                       std::string(position.name) + "/" + std::string(border.name)});
    }
  }
  return cases;
}

std::span<const ScreenCase> Screens() { return kScreens; }

std::span<const PlacementAnchor> PlacementAnchors() { return kAnchors; }

std::span<const StackCase> StackCases() { return kStack; }

std::span<const TabCase> TabCases() { return kTabs; }

// Controls created earlier rank higher among buttons; a label takes no
// pointer, so only buttons can cover.
Point FreePointOf(const char* name) {
  // An unknown name throws here, before any search.
  const ControlDef& target = Control(name);
  const gui::Bounds& b = target.bounds;
  // Walks the controls in creation order and stops at the target, so only those created before it
  // can cover the point. For ButtonB that leaves ButtonA as the one button to test.
  const auto covered = [&](Point p) {
    for (const ControlDef& other : kControls) {
      // Compares addresses, which identifies the target because both references point into
      // kControls.
      if (&other == &target) {
        return false;
      }
      if (other.kind == ControlKind::Button && Inside(other.bounds, p)) {
        return true;
      }
    }
    return false;
  };
  // Starts at the centre and moves outward in pairs of points mirrored about it, so an uncovered
  // centre is returned at once. ButtonB's centre is (120,60); ButtonA ends at column 119 and row
  // 59, so that point is already free.
  for (std::int32_t dy = 0; dy < b.height / 2; ++dy) {
    for (std::int32_t dx = 0; dx < b.width / 2; ++dx) {
      for (const Point p : {Point{b.left + b.width / 2 + dx, b.top + b.height / 2 + dy},
                            Point{b.left + b.width / 2 - dx, b.top + b.height / 2 - dy}}) {
        if (Inside(b, p) && !covered(p)) {
          return p;
        }
      }
    }
  }
  // Also reached by a control less than two pixels wide or high, for which the loops test no
  // point.
  throw std::logic_error(std::string(name) + " is covered everywhere");
}

// Formatted in place: chained string additions GCC 12 at -O3 misreads as
// overlapping copies (-Wrestrict), and streams would carry the locale
// tables into the WebAssembly probe, past what the page unpacks.
std::string Describe(const gui::Bounds& b) {
  // Four 32-bit numbers take at most 11 characters each, which with five separators and the
  // closing zero makes 50, so 64 is enough.
  std::array<char, 64> text{};
  const int length =
      std::snprintf(text.data(), text.size(), "(%d,%d %dx%d)", b.left, b.top, b.width, b.height);
  // snprintf returns a negative number on failure and the full untruncated length when the text
  // does not fit. The clamp turns these into 0 and 63, so the string is built only from characters
  // inside the buffer.
  return {text.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size()) - 1))};
}

std::string Describe(Point p) {
  // Two numbers of up to 11 characters, three separators and the closing zero need 26.
  std::array<char, 32> text{};
  const int length = std::snprintf(text.data(), text.size(), "(%d,%d)", p.x, p.y);
  return {text.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size()) - 1))};
}

}  // namespace contract
