// Fitting a text into the width it was given: where the installed face is
// wider than the one asked for (a substitute for a missing narrow face), the
// text is condensed just enough, instead of running out of the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "gui/backend.h"

namespace gui {

using MeasureFn = std::function<Extent(const FontSpec&)>;

// The font with the largest squeeze whose measured width is at most `width`;
// the font unchanged when it already fits, when `width` is not positive or
// when nothing can be measured.
[[nodiscard]] FontSpec FitText(FontSpec font, std::int32_t width, const MeasureFn& measure);

}  // namespace gui
