// A tick counter a test scripts: the values given, in order, then counting
// on by one from the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/rtl.h"

namespace survey_test {

class ScriptedTicks {
 public:
  explicit ScriptedTicks(std::vector<std::uint32_t> ticks) {
    Ticks() = std::move(ticks);
    Calls() = 0;
    previous_ = rtl::SetTickSource(&Next);
  }
  ~ScriptedTicks() { rtl::SetTickSource(previous_); }
  ScriptedTicks(const ScriptedTicks&) = delete;
  ScriptedTicks& operator=(const ScriptedTicks&) = delete;
  ScriptedTicks(ScriptedTicks&&) = delete;
  ScriptedTicks& operator=(ScriptedTicks&&) = delete;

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

// The candidate one attempt makes from a tick value.
struct Candidate {
  std::int32_t left;
  std::int32_t top;
};
inline Candidate CandidateFor(std::uint32_t tick) {
  rtl::SetRandSeed(tick);
  const std::int32_t left = rtl::Random(426 - 75);
  const std::int32_t top = rtl::Random(191 - 25);
  return {left, top};
}

}  // namespace survey_test
