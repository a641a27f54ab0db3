// Which control lies above which, for drawing and for the pointer alike:
// buttons above labels, and within each kind the one created first on top.
// The same order on every back end, so a test can aim at a part of a
// button that nothing covers.
#pragma once

#include <cstdint>

#include "gui/backend.h"

namespace gui {

// Higher lies above lower; `created` counts the window's controls from 0.
[[nodiscard]] constexpr std::int32_t StackingRank(ControlKind kind, std::int32_t created) {
  constexpr std::int32_t kButtonLayer = 1 << 20;
  switch (kind) {
    case ControlKind::Button:
      return kButtonLayer - created;
    case ControlKind::Label:
      return -created;
  }
  return -created;
}

}  // namespace gui
