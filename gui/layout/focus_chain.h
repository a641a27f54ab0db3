// Where Tab and Shift+Tab move the keyboard focus: along the window's tab
// stops in tab order, wrapping round at either end. A tab stop stays in the
// chain wherever it lies, out of view too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace gui {

// Puts a window's tab stops in the order Tab walks them: by the tab order
// `tab_order` gives each, equal ones in the order they came in. A stable
// insertion, not std::stable_sort: a window has a handful of stops, and the
// library's merge sort costs the page 1.6 KB of gzipped WebAssembly.
template <class Stops, class TabOrder>
void SortByTabOrder(Stops& stops, TabOrder tab_order) {
  const auto first = std::begin(stops);
  for (auto it = first; it != std::end(stops); ++it) {
    for (auto at = it; at != first && tab_order(*std::prev(at)) > tab_order(*at); --at) {
      std::iter_swap(at, std::prev(at));
    }
  }
}

// The index in a chain of `count` entries that Tab (or Shift+Tab, with
// `backwards`) moves to from `current`; from no entry, Tab goes to the first
// and Shift+Tab to the last. Nothing for an empty chain.
[[nodiscard]] constexpr std::optional<std::size_t> NextInChain(std::optional<std::size_t> current,
                                                               std::size_t count, bool backwards) {
  if (count == 0) {
    return std::nullopt;
  }
  if (!current || *current >= count) {
    return backwards ? count - 1 : 0;
  }
  if (backwards) {
    return *current == 0 ? count - 1 : *current - 1;
  }
  return (*current + 1) % count;
}

}  // namespace gui
