// Random storms of pointer, key and close events against the real program on
// the in-memory back end, checked after every event against the model of the
// two views. A failure names its seed; SURVEY_STORM_SEED=<n> replays one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "storm_events.h"
#include "survey_model.h"
#include "tick_script.h"

namespace survey_storm {
namespace {

// Storms the real program with random events and compares it with a model after each one. A step
// posted into the program's own loop draws an event, works out what it should do from the state
// before it, passes it to the simulated user, checks the window and posts the next step. A run
// ends when the window closes, and the test starts new runs until the seed has had its events. The
// event source and totals live across the runs of a seed, while the model and the event trail
// start afresh in each.
constexpr std::int64_t kEventsPerSeed = 25000;
// One run of the program ends with a close request after this many events
// at the latest, so every storm covers many start-ups and shutdowns.
constexpr std::int64_t kEventsPerRun = 400;

// Unset and empty both give the fallback. Base 0 accepts hexadecimal and octal: 0x10 is 16 and 010
// is 8.
std::int64_t FromEnvironment(const char* name, std::int64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoll(value, nullptr, 0) : fallback;
}

struct Totals {
  std::int64_t events = 0;
  std::int64_t jumps = 0;
  std::int64_t runs = 0;
  std::map<std::string, std::int64_t> closes;
};

class EventStorm : public survey_test::AppTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  // One run of the program: SurveyMain with the storm posted into its loop.
  void RunProgram(EventSource& source, Totals& totals) {
    model_ = SurveyModel{};
    recent_.clear();
    std::int64_t left = kEventsPerRun;
    bool canary_ran = false;
    std::function<void()> step = [&] {
      // The last event is forced to be a close request: with 400 left at the start, the 400th step
      // sees 1. Once the wanted total is reached the run also ends this way, so a seed wanting
      // 25000 events can end at 25001.
      const bool last = left-- <= 1 || totals.events >= events_wanted_;
      Event event;
      if (last) {
        event.kind = Event::Kind::CloseRequest;
      } else {
        event = source.Next(Hl());
      }
      Perform(event, totals);
      if (model_.Closed()) {
        // Whatever is still queued must not run once the window has closed.
        Hl().Post([&] { canary_ran = true; });
      } else if (!HasFailure()) {
        // Only one step is queued at a time, so each event is chosen from the window as the one
        // before left it.
        Hl().Post(step);
      }
    };
    Hl().Post(step);
    static_cast<void>(SurveyMain());
    ++totals.runs;
    // After a failure no further step is posted and the window may still be open, so these checks
    // would only add noise.
    if (!HasFailure()) {
      EXPECT_TRUE(model_.Closed());
      EXPECT_TRUE(Hl().QuitRequested()) << "the loop ended without the window closing" << Trail();
      EXPECT_FALSE(canary_ran) << "events ran after the window closed" << Trail();
    }
  }

  void Perform(const Event& event, Totals& totals) {
    const gui::headless::HeadlessWindow& window = Hl().Main();
    const gui::headless::HeadlessControl& no = Hl().Find("Button2");
    // A copy taken before the event, since the jump is judged against where No stood.
    const gui::Bounds no_before = no.GetBounds();
    bool jump_expected = false;
    ++totals.events;
    recent_.push_back(event.Describe());
    if (recent_.size() > 12) {
      recent_.pop_front();
    }

    switch (event.kind) {
      case Event::Kind::MovePointer: {
        // Asked before the pointer moves, because No leaves that spot when it is entered.
        jump_expected = Reachable(event.x, event.y) && window.ButtonAt(event.x, event.y) == &no;
        User().MovePointer(event.x, event.y);
        break;
      }
      case Event::Kind::PressPointer: {
        // A press has no place of its own; it lands where the pointer was left. Out of reach or
        // off the buttons, the model stays as it is.
        const gui::headless::HeadlessControl* under =
            Reachable(User().PointerX(), User().PointerY())
                ? window.ButtonAt(User().PointerX(), User().PointerY())
                : nullptr;
        jump_expected = under == &no;  // a press there enters first, and No is gone
        if (under != nullptr && under != &no) {
          model_.Focus(under->Name());
          model_.Activate(under->Name());
          if (model_.Closed()) {
            ++totals.closes[under->Name() + " by pointer"];
          }
        }
        User().PressPointer();
        break;
      }
      case Event::Kind::Key:
        if (event.key == gui::headless::Key::Tab || event.key == gui::headless::Key::ShiftTab) {
          model_.Tab(event.key == gui::headless::Key::ShiftTab);
        } else {
          // Copied before Activate, so a close is counted under the button that had the focus when
          // the key came.
          const std::string focused(model_.Focus());
          model_.Activate(focused);
          if (model_.Closed()) {
            ++totals.closes[focused + " by key"];
          }
        }
        User().PressKey(event.key);
        break;
      case Event::Kind::CloseRequest:
        model_.CloseRequest();
        ++totals.closes["system close"];
        User().RequestClose();
        break;
    }
    if (jump_expected) {
      ++totals.jumps;
    }
    Check(no_before, jump_expected);
  }

  void Check(const gui::Bounds& no_before, bool jump_expected) {
    const gui::headless::HeadlessWindow& window = Hl().Main();
    if (model_.Closed()) {
      EXPECT_TRUE(gui::Application->Terminated()) << "a close path did not end the program" << Trail();
      EXPECT_FALSE(window.Visible()) << Trail();
      return;
    }
    ASSERT_FALSE(gui::Application->Terminated()) << "the program ended on no close path" << Trail();
    ASSERT_TRUE(window.Visible()) << Trail();

    const gui::headless::HeadlessControl& no = Hl().Find("Button2");
    const gui::Bounds now = no.GetBounds();
    for (const Place& place : model_.Expected(no_before.left)) {
      const gui::Bounds b = Hl().Find(place.name).GetBounds();
      // A free place has no fixed position to compare; the size of a button is checked either way.
      if (!place.free) {
        EXPECT_EQ(b.left, place.left) << place.name << Trail();
        EXPECT_EQ(b.top, place.top) << place.name << Trail();
      }
      if (place.name.starts_with("Button")) {
        EXPECT_EQ(b.width, kButtonWidth) << place.name << Trail();
        EXPECT_EQ(b.height, kButtonHeight) << place.name << Trail();
      }
    }
    // ASSERT leaves Check here, before a null pointer would be used below; RunProgram then sees
    // the failure and posts no more steps.
    ASSERT_NE(window.Focused(), nullptr) << Trail();
    EXPECT_EQ(window.Focused()->Name(), model_.Focus()) << Trail();

    if (model_.CurrentView() != View::Question) {
      return;
    }
    const std::int32_t px = User().PointerX();
    const std::int32_t py = User().PointerY();
    if (jump_expected) {
      EXPECT_TRUE(ValidJump(no_before.left, now))
          << "jump from left " << no_before.left << " to (" << now.left << ", " << now.top << ")" << Trail();
      EXPECT_FALSE(no.Contains(px, py)) << "No landed under the pointer" << Trail();
    } else {
      EXPECT_EQ(now, no_before) << "No moved without the pointer entering it" << Trail();
    }
    EXPECT_TRUE(WhollyInside(now)) << "No outside the window at (" << now.left << ", " << now.top << ")"
                                   << Trail();
    // Asks for the button that takes the pointer, not Contains, as the pointer may lie on a part
    // of No that another button covers. After a jump the stricter check above applies too.
    EXPECT_NE(window.ButtonAt(px, py), &no) << "No rests under the pointer" << Trail();
  }

  [[nodiscard]] std::string Trail() const {
    std::string trail = "\n  seed " + std::to_string(GetParam()) + ", last events (oldest first):";
    for (const std::string& event : recent_) {
      trail += "\n    " + event;
    }
    return trail;
  }

  SurveyModel model_;
  std::deque<std::string> recent_;
  std::int64_t events_wanted_ = FromEnvironment("SURVEY_STORM_EVENTS", kEventsPerSeed);
};

TEST_P(EventStorm, EveryEventKeepsTheModel) {
  const std::uint32_t seed = GetParam();
  const std::int64_t only = FromEnvironment("SURVEY_STORM_SEED", -1);
  if (only >= 0 && static_cast<std::uint32_t>(only) != seed) {
    GTEST_SKIP() << "replaying seed " << only << " only";
  }
  // Ticks advance by one per read, starting where the seed says, so every
  // jump loop ends and the whole storm repeats exactly.
  survey_test::ScriptedTicks ticks({seed * 7919U});
  EventSource source(seed);
  Totals totals;
  while (totals.events < events_wanted_ && !HasFailure()) {
    // The framework has already run SetUp once, so each run first undoes the previous one; the
    // last SetUp is undone by the framework after the test.
    TearDown();
    SetUp();
    RunProgram(source, totals);
  }
  std::string closes;
  for (const auto& [path, count] : totals.closes) {
    closes += " " + path + ": " + std::to_string(count) + ";";
  }
  std::printf("seed %u: %lld events, %lld jumps, %lld runs; closes:%s\n", seed,
              static_cast<long long>(totals.events), static_cast<long long>(totals.jumps),
              static_cast<long long>(totals.runs), closes.c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventStorm, ::testing::Values(1U, 2U, 3U, 42U, 1812433253U, 20261222U),
                         [](const ::testing::TestParamInfo<std::uint32_t>& param) {
                           // Test names may hold only letters, digits and underscores; seed 42
                           // becomes seed_42.
                           return "seed_" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace survey_storm
