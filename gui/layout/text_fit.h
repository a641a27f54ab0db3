// Fitting a text into the width it was given: where the installed face is
// wider than the one asked for (a substitute for a missing narrow face), the
// text is condensed just enough, instead of running out of the window.
#pragma once

#include <cstdint>

#include "gui/backend.h"

namespace gui {

// The font with the largest squeeze whose measured width is at most `width`;
// the font unchanged when it already fits, when `width` is not positive or
// when nothing can be measured. `measure(font)` gives the text's Extent in
// that font.
template <class Measure>
[[nodiscard]] FontSpec FitText(FontSpec font, std::int32_t width, const Measure& measure) {
  if (width <= 0 || measure(font).width <= width) {
    return font;
  }
  // Widths grow with the squeeze, though in steps (hinting, whole-pixel
  // widths): search for the widest one that fits.
  std::int32_t fits = 1;
  std::int32_t too_wide = font.squeeze;
  while (too_wide - fits > 1) {
    const std::int32_t middle = fits + (too_wide - fits) / 2;
    font.squeeze = middle;
    if (measure(font).width <= width) {
      fits = middle;
    } else {
      too_wide = middle;
    }
  }
  font.squeeze = fits;
  return font;
}

}  // namespace gui
