// A tick counter a test scripts: the values given, in order, then counting
// on by one from the last. And where No lands for a few ticks, worked out
// without our code.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/non_copyable.h"
#include "gui/rtl.h"

namespace survey_test {

class ScriptedTicks : private gui::NonCopyable {
 public:
  explicit ScriptedTicks(std::vector<std::uint32_t> ticks) {
    Ticks() = std::move(ticks);
    Calls() = 0;
    previous_ = rtl::SetTickSource(&Next);
  }
  ~ScriptedTicks() { rtl::SetTickSource(previous_); }

  static std::size_t& Calls() {
    static std::size_t calls = 0;
    return calls;
  }

 private:
  static std::vector<std::uint32_t>& Ticks() {
    static std::vector<std::uint32_t> ticks;
    return ticks;
  }
  static std::uint32_t Next() {
    const auto& ticks = Ticks();
    const std::size_t i = Calls()++;
    if (i < ticks.size()) {
      return ticks[i];
    }
    const std::uint32_t last = ticks.empty() ? 0 : ticks.back();
    return last + static_cast<std::uint32_t>(i - ticks.size() + 1);
  }

  rtl::TickSource previous_ = nullptr;
};

// Where one attempt puts No, by tick: MT19937 seeded with the tick by its
// standard initialisation, I = (u1 * 351) >> 32 and J = (u2 * 166) >> 32 from
// its first two outputs u1, u2. Worked out apart from our code (Python's
// random module, its state set by init_genrand), so a fault in the seeding or
// the draw cannot agree with itself here.
struct Placement {
  std::uint32_t tick;
  std::uint32_t u1;
  std::uint32_t u2;
  std::int32_t left;
  std::int32_t top;
};

inline constexpr std::uint64_t kSpanI = 426 - 75;  // I in 0 ... 350
inline constexpr std::uint64_t kSpanJ = 191 - 25;  // J in 0 ... 165

// Measured from the start edge, Left 265: accepted at 75 or more away.
inline constexpr Placement kJustAcceptedLeft{100, 2333906440, 2882591512, 190, 111};  // 75 away
inline constexpr Placement kJustAcceptedRight{441, 4171010189, 147273495, 340, 5};    // 75 away
inline constexpr Placement kJustRejectedLeft{39, 2348871049, 24338537, 191, 0};       // 74 away
inline constexpr Placement kJustRejectedRight{4, 4153361530, 3868139694, 339, 149};   // 74 away
inline constexpr Placement kFarOnTheBottomRow{1, 1791095845, 4282876139, 146, 165};
inline constexpr Placement kFar{1001, 1315257197, 1630063497, 107, 63};
inline constexpr Placement kNear{1000, 2807145907, 882709079, 229, 34};  // 36 away

inline constexpr std::array kPlacements{kJustAcceptedLeft,
                                        kJustAcceptedRight,
                                        kJustRejectedLeft,
                                        kJustRejectedRight,
                                        kFarOnTheBottomRow,
                                        kFar,
                                        kNear};

// The outputs and the places above agree by (u * n) >> 32.
static_assert(std::ranges::all_of(kPlacements, [](const Placement& p) {
  return std::uint64_t{p.u1} * kSpanI >> 32U == static_cast<std::uint64_t>(p.left) &&
         std::uint64_t{p.u2} * kSpanJ >> 32U == static_cast<std::uint64_t>(p.top);
}));

}  // namespace survey_test
