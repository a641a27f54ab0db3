// The generator against published MT19937 outputs, the draw's range
// reduction, and the replaceable tick counter.
#include "gui/rtl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tick_script.h"

namespace {

// The first outputs of MT19937 seeded with 5489 are 3499211612, 581869302,
// 3890346734; a draw below n keeps the upper 32 bits of u * n.
TEST(Random, KeepsUpperBitsOfOutputTimesN) {
  struct Case {
    std::int32_t n;
    std::vector<std::int32_t> draws;
  };
  const std::vector<Case> cases = {
      {2147483647, {1749605805, 290934650, 1945173366}},
      {351, {285, 47, 317}},
      {166, {135, 22, 150}},
      {2, {1, 0, 1}},
      {1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    rtl::SetRandSeed(5489);
    for (std::int32_t expected : c.draws) {
      EXPECT_EQ(rtl::Random(c.n), expected) << "n = " << c.n;
    }
  }
}

// Seeded from ticks, as the jump seeds it: the outputs computed elsewhere.
TEST(Random, SeedingFromATickGivesTheReferenceOutputs) {
  constexpr std::int32_t kMax = 2147483647;
  for (const survey_test::Placement& p : survey_test::kPlacements) {
    rtl::SetRandSeed(p.tick);
    EXPECT_EQ(rtl::Random(kMax), static_cast<std::int32_t>((std::uint64_t{p.u1} * kMax) >> 32U)) << p.tick;
    EXPECT_EQ(rtl::Random(kMax), static_cast<std::int32_t>((std::uint64_t{p.u2} * kMax) >> 32U)) << p.tick;
  }
}

TEST(Random, ReseedingRestartsTheSequence) {
  rtl::SetRandSeed(123456);
  const std::int32_t first = rtl::Random(1000000);
  const std::int32_t second = rtl::Random(1000000);
  rtl::SetRandSeed(123456);
  EXPECT_EQ(rtl::Random(1000000), first);
  EXPECT_EQ(rtl::Random(1000000), second);
}

TEST(Random, NonPositiveBoundGivesZero) {
  rtl::SetRandSeed(5489);
  EXPECT_EQ(rtl::Random(0), 0);
  EXPECT_EQ(rtl::Random(-7), 0);
}

std::uint32_t FixedTick() { return 42; }

TEST(TickCount, SourceCanBeReplacedAndRestored) {
  const std::uint32_t before = rtl::GetTickCount();
  EXPECT_EQ(rtl::SetTickSource(&FixedTick), nullptr);
  EXPECT_EQ(rtl::GetTickCount(), 42U);
  EXPECT_EQ(rtl::SetTickSource(nullptr), &FixedTick);
  // Back on the system counter, which moves on from where it was.
  EXPECT_LT(rtl::GetTickCount() - before, 60000U);
}

}  // namespace
