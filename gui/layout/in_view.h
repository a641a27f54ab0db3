// Whether a control lies in view, and which controls a back end keeps from
// assistive technology while they do not: a label out of view must not be
// read out before it comes into the window.
#pragma once

#include <cstdint>

#include "gui/backend.h"

namespace gui {

// True when any part of `bounds` lies inside the client area (0,0 .. client).
[[nodiscard]] constexpr bool LiesInView(const Bounds& bounds, Extent client) {
  // Wide enough that no stored place overflows.
  const std::int64_t right = std::int64_t{bounds.left} + bounds.width;
  const std::int64_t bottom = std::int64_t{bounds.top} + bounds.height;
  return bounds.width > 0 && bounds.height > 0 && bounds.left < client.width && bounds.top < client.height &&
         right > 0 && bottom > 0;
}

// A tab stop stays exposed wherever it lies: Tab still takes the focus to
// it, and a screen reader must be able to say what has the focus.
[[nodiscard]] constexpr bool HiddenOutOfView(bool tab_stop) { return !tab_stop; }

}  // namespace gui
