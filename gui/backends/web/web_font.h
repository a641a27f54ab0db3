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
// the stored boxes of buttons and small labels.
inline constexpr std::int32_t kDefaultFontSize = 13;

[[nodiscard]] CssFont ToCss(const FontSpec& font);

}  // namespace gui::web
