// MT19937 draws, and the tick counter on the platform's clock.
#include "gui/rtl.h"

#include <random>

#include "gui/platform.h"

namespace rtl {

namespace {
// Made on first use: nothing of the program runs before main.
std::mt19937& Generator() {
  static std::mt19937 generator;  // NOLINT(cert-msc32-c,cert-msc51-cpp): seeded by the caller
  return generator;
}
TickSource g_tick_source = nullptr;
}  // namespace

void SetRandSeed(std::uint32_t seed) { Generator().seed(seed); }

std::int32_t Random(std::int32_t n) {
  if (n <= 0) {
    return 0;
  }
  const std::uint64_t u = static_cast<std::uint32_t>(Generator()());
  return static_cast<std::int32_t>((u * static_cast<std::uint64_t>(n)) >> 32U);
}

std::uint32_t GetTickCount() { return g_tick_source != nullptr ? g_tick_source() : gui::PlatformTickCount(); }

TickSource SetTickSource(TickSource source) {
  const TickSource previous = g_tick_source;
  g_tick_source = source;
  return previous;
}

}  // namespace rtl
