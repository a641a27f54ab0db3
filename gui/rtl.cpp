// MT19937 draws and the tick counter, on the standard library alone (and the
// page's clock in a browser).
#include "gui/rtl.h"

#include <chrono>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace rtl {

namespace {
// Made on first use: nothing of the program runs before main.
std::mt19937& Generator() {
  static std::mt19937 generator;  // NOLINT(cert-msc32-c,cert-msc51-cpp): seeded by the caller
  return generator;
}
TickSource g_tick_source = nullptr;

// A monotonic clock with 1 ms steps on every platform (the Windows tick
// count moves in 10 to 16 ms steps, and a jump spins until it moves).
std::uint32_t SystemTicks() {
#ifdef __EMSCRIPTEN__
  // performance.now(): the page's own clock, in whole milliseconds.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
#else
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
#endif
}
}  // namespace

void SetRandSeed(std::uint32_t seed) { Generator().seed(seed); }

std::int32_t Random(std::int32_t n) {
  if (n <= 0) {
    return 0;
  }
  const std::uint64_t u = static_cast<std::uint32_t>(Generator()());
  return static_cast<std::int32_t>((u * static_cast<std::uint64_t>(n)) >> 32U);
}

std::uint32_t GetTickCount() { return g_tick_source != nullptr ? g_tick_source() : SystemTicks(); }

TickSource SetTickSource(TickSource source) {
  const TickSource previous = g_tick_source;
  g_tick_source = source;
  return previous;
}

}  // namespace rtl
