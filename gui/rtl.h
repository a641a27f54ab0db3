// The runtime's pseudo-random generator and millisecond tick counter.
#pragma once

#include <cstdint>

namespace rtl {

// Re-seeds the MT19937 generator with its standard initialisation.
void SetRandSeed(std::uint32_t seed);

// A draw below n: the upper 32 bits of (next output) x n, so 0 <= r < n.
// n <= 0 gives 0.
std::int32_t Random(std::int32_t n);

// Milliseconds on the platform's clock (see gui::PlatformTickCount),
// wrapping at 32 bits.
std::uint32_t GetTickCount();

// Replaces the tick counter's source; nullptr restores the platform's.
// Returns the previous source (nullptr for the platform's).
using TickSource = std::uint32_t (*)();
TickSource SetTickSource(TickSource source);

}  // namespace rtl
