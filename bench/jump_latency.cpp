// Time spent in the pointer-enter handler of "Нет", placement after
// placement, on the in-memory back end with a real tick counter.
//
// Usage: jump_latency [--placements N] [--tick fine|coarse] [--samples FILE]
//   fine:   the runtime's own 1 ms counter
//   coarse: the plain system counter: ::GetTickCount on Windows, a 15.625 ms
//           step counter elsewhere
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/platform.h"
#include "gui/rtl.h"
#include "unit1.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
std::uint32_t CoarseTicks() { return ::GetTickCount(); }
constexpr double kCoarseStepMs = 16;
#else
// The step of the Windows tick count on most machines: 64 interrupts a second.
constexpr double kCoarseStepMs = 15.625;
std::uint32_t CoarseTicks() {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
  const auto step = static_cast<std::int64_t>(kCoarseStepMs * 1000);
  return static_cast<std::uint32_t>(us.count() / step * step / 1000);
}
#endif

// A user cannot come back onto the button within the tick it jumped in, so
// entries are spaced by at least one tick, at a random phase to it.
void WaitBetweenEntries(std::mt19937& phase, double tick_ms) {
  std::uniform_real_distribution<double> gap(tick_ms, 2 * tick_ms);
  const auto until = Clock::now() + std::chrono::duration<double, std::milli>(gap(phase));
  while (Clock::now() < until) {
  }
}

// The step the tick counter moves in, watched for a while: the median of
// the changes seen.
double TickStepMs() {
  std::vector<std::uint32_t> steps;
  std::uint32_t last = rtl::GetTickCount();
  const auto until = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < until) {
    const std::uint32_t now = rtl::GetTickCount();
    if (now != last) {
      steps.push_back(now - last);
      last = now;
    }
  }
  if (steps.empty()) {
    return 0;
  }
  std::ranges::sort(steps);
  return steps[steps.size() / 2];
}

double Percentile(const std::vector<double>& sorted, double p) {
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  long placements = 10000;
  bool coarse = false;
  const char* samples_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--placements" && i + 1 < argc) {
      placements = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--tick" && i + 1 < argc) {
      coarse = std::strcmp(argv[++i], "coarse") == 0;
    } else if (arg == "--samples" && i + 1 < argc) {
      samples_path = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--placements N] [--tick fine|coarse] [--samples FILE]\n", argv[0]);
      return 2;
    }
  }
  if (placements <= 0) {
    return 2;
  }
  if (coarse) {
    rtl::SetTickSource(&CoarseTicks);
  }
  const double tick_ms = coarse ? kCoarseStepMs : 1.0;

  gui::RequireDerivedFormResource = true;
  gui::Application->Initialize(gui::PlatformBackend());
  gui::Application->CreateForm(Form1);

  std::vector<double> ms(static_cast<std::size_t>(placements));
  std::mt19937 phase(12345);
  for (double& sample : ms) {
    WaitBetweenEntries(phase, tick_ms);
    const auto start = Clock::now();
    Form1->Button2MouseEnter(Form1->Button2);
    sample = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  if (samples_path != nullptr) {
    if (std::FILE* out = std::fopen(samples_path, "w")) {
      for (const double sample : ms) {
        std::fprintf(out, "%.4f\n", sample);
      }
      std::fclose(out);
    }
  }
  std::vector<double> sorted = ms;
  std::ranges::sort(sorted);
  double sum = 0;
  for (const double sample : sorted) {
    sum += sample;
  }
  std::printf(
      "placements=%ld tick=%s tick_step_ms=%.1f median_ms=%.4f p99_ms=%.4f max_ms=%.4f mean_ms=%.4f\n",
      placements, coarse ? "coarse" : "fine", TickStepMs(), Percentile(sorted, 0.5), Percentile(sorted, 0.99),
      sorted.back(), sum / static_cast<double>(sorted.size()));
  return 0;
}
