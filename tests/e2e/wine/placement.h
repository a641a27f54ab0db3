// Where "Нет" must land, from the tick the exe seeds with. Each attempt
// re-seeds MT19937 with the millisecond tick and takes its first two
// outputs, so a placement is a function of the tick alone.
#pragma once

#include <cstdint>
#include <vector>

#include "win.h"

namespace e2e {

// Milliseconds of the C++ runtime's steady clock, which the exe's tick
// counter reads: not the exe's own code, the same clock.
std::uint32_t Ticks();
// The ticks in first..last whose draw, accepted from the old place, puts the
// button where it is now: empty when no tick of the window explains it.
std::vector<std::uint32_t> SeedingTicks(const RECT& before, const RECT& after, std::uint32_t first,
                                        std::uint32_t last);

}  // namespace e2e
