// A font's height as the em size it is drawn at. A stored cell height
// (ascent plus descent) becomes one here, once for every back end, by how
// tall the cell of the face is per em where it is drawn; back ends then
// draw em sizes, but for one whose system maps cell heights itself.
#pragma once

#include <cstdint>
#include <limits>

#include "gui/backend.h"

namespace gui {

// The em size in pixels of a cell height in a face of `face`'s cell per em
// (a cell above 0): whole pixels, rounded half up as the page always drew
// them, and at least one.
[[nodiscard]] inline std::int32_t EmSize(std::int32_t cell_height, CellPerEm face) {
  const std::int64_t em = (std::int64_t{cell_height} * face.em + face.cell / 2) / face.cell;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(em < 1 ? 1 : em > kLargest ? kLargest : em);
}

// Makes a font's cell height its em size (a negative height) in its face as
// `window` draws it, unless the window maps cell heights itself; an em size
// or the default size stays as it is.
void ToEmSize(FontSpec& font, WindowDriver& window);

}  // namespace gui
