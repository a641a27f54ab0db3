// A font of the layer as CSS: a family list and a size in CSS pixels.
#pragma once

#include <cstdint>
#include <string>

#include "gui/backend.h"

namespace gui::web {

struct CssFont {
  std::string family;  // a CSS font-family value
  std::int32_t size = 0;
};

// The system default is the browser's own sans-serif at a size that fits
// the stored boxes of buttons and small labels. The page's stylesheet
// takes it from here (web/stylesheet.cmake).
inline constexpr std::int32_t kDefaultFontSize = 13;

// How tall a face's cell is per em on the page, for the page and its first
// frame alike: 1 / 0.87, about 1.15, as the usual sans faces have it
// (DejaVu Sans 1.164, Liberation Sans 1.117, the page's own Liberation Sans
// Narrow 1.132: OS/2 winAscent plus winDescent over unitsPerEm). But for
// the narrow face the faces are the visitor's, unknown when the first
// frame is written.
inline constexpr CellPerEm kCellPerEm{1000, 870};

[[nodiscard]] CssFont ToCss(const FontSpec& font);

}  // namespace gui::web
