// Placement of a window on the screen.
#include "gui/layout/placement.h"

#include <algorithm>

namespace gui {

namespace {

// Integer halves of the free space, as a system centres.
std::int32_t Centre(std::int32_t start, std::int32_t room, std::int32_t size) {
  return start + (room - size) / 2;
}

// Moves [at, at + size) inside [start, start + room); the start wins when
// it cannot fit.
std::int32_t Inside(std::int32_t at, std::int32_t size, std::int32_t start, std::int32_t room) {
  return std::max(start, std::min(at, start + room - size));
}

}  // namespace

Bounds PlaceWindow(const Bounds& stored, WindowPosition position, FormBorderStyle border,
                   const ScreenGeometry& screen) {
  if (!screen.can_place) {
    return stored;
  }
  const Margins frame = border == FormBorderStyle::None ? Margins{} : screen.frame;
  const std::int32_t outer_width = stored.width + frame.left + frame.right;
  const std::int32_t outer_height = stored.height + frame.top + frame.bottom;
  const Bounds& work = screen.work_area;
  Bounds placed = stored;
  Bounds around = screen.monitor;
  switch (position) {
    case WindowPosition::Designed:
    case WindowPosition::DefaultSizeOnly:
      return stored;
    case WindowPosition::Default:
    case WindowPosition::DefaultPosOnly:
      placed.left = work.left;
      placed.top = work.top;
      return placed;
    case WindowPosition::DesktopCenter:
      around = screen.desktop;
      break;
    case WindowPosition::ScreenCenter:
    case WindowPosition::MainFormCenter:
    case WindowPosition::OwnerFormCenter:
      break;
  }
  placed.left = Inside(Centre(around.left, around.width, outer_width), outer_width, work.left, work.width);
  placed.top = Inside(Centre(around.top, around.height, outer_height), outer_height, work.top, work.height);
  return placed;
}

}  // namespace gui
