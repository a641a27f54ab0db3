/*
 * Replays the button's jump for each tick of a range and keeps the ticks that give the observed
 * place.
 */
#include "placement.h"

#include <chrono>
#include <cstdlib>
#include <random>

#include "window_geometry.h"

namespace e2e {

namespace {

constexpr LONG kButtonWidth = 75;
constexpr LONG kButtonHeight = 25;

// Scales a 32-bit output to 0..n-1 by taking the high half of the 64-bit product: 0x80000000 with
// n = 351 gives 175.
LONG Below(std::uint32_t output, LONG n) {
  return static_cast<LONG>((static_cast<std::uint64_t>(output) * static_cast<std::uint64_t>(n)) >> 32U);
}

POINT Candidate(std::uint32_t tick) {
  std::mt19937 generator(tick);
  const auto first = static_cast<std::uint32_t>(generator());
  const auto second = static_cast<std::uint32_t>(generator());
  return {Below(first, kWindowWidth - kButtonWidth), Below(second, kWindowHeight - kButtonHeight)};
}

}  // namespace

std::uint32_t Ticks() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

std::vector<std::uint32_t> SeedingTicks(const RECT& before, const RECT& after, std::uint32_t first,
                                        std::uint32_t last) {
  std::vector<std::uint32_t> found;
  // Counting offsets keeps a range that wraps past zero whole: 0xFFFFFFFE..1 gives four ticks.
  for (std::uint32_t n = 0; n <= last - first; ++n) {
    const std::uint32_t tick = first + n;
    const POINT p = Candidate(tick);
    // A draw less than one button width sideways from the old place would overlap its span, so it
    // explains no jump.
    if (std::abs(p.x - before.left) >= kButtonWidth && p.x == after.left && p.y == after.top) {
      found.push_back(tick);
    }
  }
  return found;
}

}  // namespace e2e
