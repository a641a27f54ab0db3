// Fitting a text's width by condensing its font.
#include "gui/layout/text_fit.h"

namespace gui {

FontSpec FitText(FontSpec font, std::int32_t width, const MeasureFn& measure) {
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
