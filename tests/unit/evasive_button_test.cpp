// The No button's placement: where it may land, in which order it moves, and
// how the attempt loop uses the tick counter.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "tick_script.h"

namespace survey_test {
namespace {

class EvasiveButton : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CreateSurvey();
  }

  // Runs the handler from a left edge and returns where No lands.
  gui::Bounds JumpFrom(std::int32_t left) {
    Form1->Button2->Left = left;
    Form1->Button2MouseEnter(Form1->Button2);
    return Form1->Button2->BoundsRect();
  }
};

TEST_F(EvasiveButton, NewSpanNeverOverlapsTheOldAndStaysInside) {
  ScriptedTicks ticks({7});
  for (std::int32_t left = 0; left <= 350; ++left) {
    const gui::Bounds b = JumpFrom(left);
    EXPECT_GE(std::abs(b.left - left), 75) << "from " << left;
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.left + b.width, 426) << "from " << left;
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.top + b.height, 191) << "from " << left;
    EXPECT_EQ(b.width, 75);
    EXPECT_EQ(b.height, 25);
  }
}

TEST_F(EvasiveButton, FromTheStartPositionExactlyTheFarEdgesAreAccepted) {
  ScriptedTicks ticks({0});
  std::set<std::int32_t> landed;
  std::set<std::int32_t> tops;
  for (int jump = 0; jump < 20000; ++jump) {
    const gui::Bounds b = JumpFrom(265);
    landed.insert(b.left);
    tops.insert(b.top);
  }
  std::set<std::int32_t> expected;
  for (std::int32_t i = 0; i <= 190; ++i) {
    expected.insert(i);
  }
  for (std::int32_t i = 340; i <= 350; ++i) {
    expected.insert(i);
  }
  EXPECT_EQ(landed, expected);
  // The vertical place is free: every row from 0 to 165 comes up.
  EXPECT_EQ(tops.size(), 166U);
  EXPECT_EQ(*tops.begin(), 0);
  EXPECT_EQ(*tops.rbegin(), 165);
}

// One tick per attempt: each reference place is taken if it lies a
// button-width or more from Left 265, exactly 75 included, and otherwise the
// next tick's place is.
TEST_F(EvasiveButton, EachTickGivesItsReferencePlaceAndOneWidthIsEnough) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE("tick " + std::to_string(p.tick));
    const bool accepted = std::abs(p.left - 265) >= 75;
    ScriptedTicks ticks({p.tick, kFar.tick});
    const gui::Bounds b = JumpFrom(265);
    EXPECT_EQ(ScriptedTicks::Calls(), accepted ? 1U : 2U);
    const Placement& landed = accepted ? p : kFar;
    EXPECT_EQ(b, (gui::Bounds{landed.left, landed.top, 75, 25}));
  }
}

TEST_F(EvasiveButton, MovesTopFirstThenLeft) {
  ScriptedTicks ticks({kFar.tick});
  ASSERT_EQ(Form1->Button2->Left, 265);
  const std::size_t before = Hl().Moves().size();
  Form1->Button2MouseEnter(Form1->Button2);
  std::vector<gui::Bounds> moves;
  for (std::size_t i = before; i < Hl().Moves().size(); ++i) {
    if (Hl().Moves()[i].first == "Button2") {
      moves.push_back(Hl().Moves()[i].second);
    }
  }
  ASSERT_EQ(moves.size(), 2U);
  EXPECT_EQ(moves[0], (gui::Bounds{265, kFar.top, 75, 25}));
  EXPECT_EQ(moves[1], (gui::Bounds{kFar.left, kFar.top, 75, 25}));
}

TEST_F(EvasiveButton, SameTickAndEdgeGiveTheSamePlace) {
  gui::Bounds first;
  {
    ScriptedTicks ticks({kFarOnTheBottomRow.tick});
    first = JumpFrom(265);
  }
  ScriptedTicks ticks({kFarOnTheBottomRow.tick});
  EXPECT_EQ(JumpFrom(265), first);
  EXPECT_EQ(first, (gui::Bounds{kFarOnTheBottomRow.left, kFarOnTheBottomRow.top, 75, 25}));
}

// Every attempt re-seeds from the tick counter, read anew: a rejected place
// repeats while the tick stands still, and the loop ends on the first tick
// whose place is accepted, taking that place.
TEST_F(EvasiveButton, RepeatingTicksEndOnTheFirstAcceptedOne) {
  ScriptedTicks ticks({kNear.tick, kNear.tick, kNear.tick, kJustRejectedLeft.tick, kJustRejectedLeft.tick,
                       kJustAcceptedRight.tick, kNear.tick});
  const gui::Bounds b = JumpFrom(265);
  EXPECT_EQ(ScriptedTicks::Calls(), 6U);
  EXPECT_EQ(b, (gui::Bounds{kJustAcceptedRight.left, kJustAcceptedRight.top, 75, 25}));
}

// Thirty real entries in a row through the back end: each makes No jump away
// from under the pointer, so the pointer never rests on it.
TEST_F(EvasiveButton, PointerNeverRestsOnNo) {
  ScriptedTicks ticks({1});
  Hl().Post([&] {
    for (int entry = 0; entry < 30; ++entry) {
      const gui::Bounds old = Native("Button2").GetBounds();
      User().MovePointerOnto("Button2");
      const gui::Bounds now = Native("Button2").GetBounds();
      EXPECT_GE(std::abs(now.left - old.left), 75) << "entry " << entry;
      EXPECT_FALSE(Native("Button2").Contains(User().PointerX(), User().PointerY()));
      User().PressPointer();  // where No was: nothing there to click
    }
  });
  gui::Application->Run();
  EXPECT_FALSE(Hl().QuitRequested());
  EXPECT_TRUE(Hl().Main().Visible());
}

// A press that reaches No with no enter before it (the window appeared
// under a still pointer) counts as entering first: No jumps, no click.
TEST_F(EvasiveButton, PressWithoutEnterStillJumps) {
  ScriptedTicks ticks({1});
  User().MovePointer(300, 148);  // before the window is shown: no enter
  Hl().Post([&] { User().PressPointer(); });
  gui::Application->Run();
  EXPECT_FALSE(Hl().QuitRequested());
  EXPECT_NE(Form1->Button2->Left, 265);
}

}  // namespace
}  // namespace survey_test
