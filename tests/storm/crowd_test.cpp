// Storms of several pointers at once against the real program on the
// in-memory back end: a mouse and a pen hover where they were left while a
// finger taps No, so No's jumps land under one pointer and come back under
// another. Whatever they do, no pointer ever answers No. A failure names its
// seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "survey_model.h"
#include "tick_script.h"

namespace survey_storm {
namespace {

constexpr std::int64_t kEventsPerCrowd = 40000;
constexpr std::int64_t kEventsPerRun = 300;
constexpr std::int32_t kFinger = 2;

struct Crowd {
  const char* name;
  // Pointers that hover and stay where they were left: the mouse, then a
  // pen. A finger taps besides.
  int hovering;
  std::uint32_t seed;
};

void PrintTo(const Crowd& crowd, std::ostream* out) { *out << crowd.name; }

class PointerCrowd : public survey_test::AppTest, public ::testing::WithParamInterface<Crowd> {
 protected:
  std::int32_t Uniform(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
  }

  gui::Point Somewhere() { return {Uniform(0, kWindowWidth - 1), Uniform(0, kWindowHeight - 1)}; }

  gui::Point OnNo() {
    const gui::Bounds b = Hl().Find("Button2").GetBounds();
    return {Uniform(b.left, b.left + b.width - 1), Uniform(b.top, b.top + b.height - 1)};
  }

  [[nodiscard]] gui::PointerReport Hovering(int index, gui::Point at) const {
    return {index == 0 ? 1 : 3 + index, index == 0 ? gui::PointerKind::Mouse : gui::PointerKind::Pen, at};
  }

  // One event of the crowd; what it was, for the trail.
  std::string Step() {
    const std::int32_t roll = Uniform(0, 99);
    const int who = Uniform(0, GetParam().hovering - 1);
    if (roll < 40) {
      const gui::Point at = OnNo();
      User().PressOther({kFinger, gui::PointerKind::Touch, at});
      return "finger taps No at " + Describe(at);
    }
    const gui::Point at = roll < 65 ? OnNo() : Somewhere();
    places_.at(static_cast<std::size_t>(who)) = at;
    if (roll < 90) {
      User().MoveOther(Hovering(who, at));
      return "pointer " + std::to_string(who) + " to " + Describe(at);
    }
    User().PressOther(Hovering(who, at));
    return "pointer " + std::to_string(who) + " presses at " + Describe(at);
  }

  static std::string Describe(gui::Point p) {
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    text += ')';
    return text;
  }

  // No is never clicked by a pointer, lies wholly inside and rests under no
  // hovering pointer; true while the question is still asked.
  bool Check(const std::string& trail) {
    for (const std::string& clicked : User().PointerClicks()) {
      EXPECT_NE(clicked, "Button2") << "a pointer answered No" << trail;
    }
    const gui::headless::HeadlessWindow* window = Hl().MainWindow();
    if (window == nullptr || !window->Visible() || Hl().Find("Button1").GetBounds().top == kParked) {
      return false;
    }
    const gui::headless::HeadlessControl& no = Hl().Find("Button2");
    EXPECT_TRUE(WhollyInside(no.GetBounds())) << trail;
    for (int who = 0; who < GetParam().hovering; ++who) {
      const gui::Point at = places_.at(static_cast<std::size_t>(who));
      EXPECT_NE(window->ButtonAt(at.x, at.y), &no) << "No rests under pointer " << who << trail;
    }
    return true;
  }

  std::mt19937 random_{GetParam().seed};
  std::vector<gui::Point> places_ = std::vector<gui::Point>(2, gui::Point{-1, -1});
};

TEST_P(PointerCrowd, NeverAnswersNo) {
  survey_test::ScriptedTicks ticks({GetParam().seed * 7919U});
  std::int64_t events = 0;
  std::int64_t runs = 0;
  while (events < kEventsPerCrowd && !HasFailure()) {
    TearDown();
    SetUp();
    places_.assign(2, gui::Point{-1, -1});
    std::string trail;
    std::int64_t left = kEventsPerRun;
    std::function<void()> step = [&] {
      trail =
          "\n  seed " + std::to_string(GetParam().seed) + ", event " + std::to_string(events) + ": " + Step();
      ++events;
      if (Check(trail) && --left > 0 && !HasFailure()) {
        Hl().Post(step);
      } else if (Hl().MainWindow() != nullptr && Hl().MainWindow()->Visible()) {
        User().RequestClose();
      }
    };
    Hl().Post(step);
    static_cast<void>(SurveyMain());
    ++runs;
  }
  std::printf("%s: %lld events in %lld runs\n", GetParam().name, static_cast<long long>(events),
              static_cast<long long>(runs));
}

INSTANTIATE_TEST_SUITE_P(Crowds, PointerCrowd,
                         ::testing::Values(Crowd{"mouse_and_finger", 1, 7U},
                                           Crowd{"mouse_and_finger_b", 1, 2027U},
                                           Crowd{"mouse_pen_and_finger", 2, 11U},
                                           Crowd{"mouse_pen_and_finger_b", 2, 38368U}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace survey_storm
