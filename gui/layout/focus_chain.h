// Where Tab and Shift+Tab move the keyboard focus: along the window's tab
// stops in tab order, wrapping round at either end. Controls on the parking
// row stay in the chain.
#pragma once

#include <cstddef>
#include <optional>

namespace gui {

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
