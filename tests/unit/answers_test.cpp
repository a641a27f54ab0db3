// Answering: Yes swaps in the verdict view; the two views as the window
// shows them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "tick_script.h"

namespace survey_test {
namespace {

// Checks what answering with Button1 does to the survey window, reading results from the in-memory
// back end rather than from the form's fields. SetUp creates the form before each test, so each
// starts in the question view. Layout captures bounds by name for comparison before and after a
// click, while InView lists just the controls in view. The last test posts its steps and runs the
// application loop, so the pointer acts on a window that is shown.
class Answers : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CreateSurvey();
  }

  [[nodiscard]] std::map<std::string, gui::Bounds> Layout() const {
    std::map<std::string, gui::Bounds> layout;
    for (const auto* control : backend_->Main().Controls()) {
      layout[control->Name()] = control->GetBounds();
    }
    return layout;
  }

  [[nodiscard]] std::vector<std::string> InView() const {
    std::vector<std::string> names;
    for (const auto* control : backend_->Main().Controls()) {
      if (control->InView()) {
        names.push_back(control->Name());
      }
    }
    return names;
  }
};

TEST_F(Answers, QuestionViewAtStart) {
  // Button3 and Label3 are absent because their Top of 1000 lies below the 191-pixel window.
  EXPECT_EQ(InView(), (std::vector<std::string>{"Label1", "Button1", "Button2", "Label2"}));
}

TEST_F(Answers, YesShowsTheVerdictAndExit) {
  Form1->Button1->Click();
  EXPECT_EQ(InView(), (std::vector<std::string>{"Button3", "Label2", "Label3"}));
  EXPECT_EQ(Native("Label3").GetBounds().left, 8);
  EXPECT_EQ(Native("Label3").GetBounds().top, 40);
  EXPECT_EQ(Native("Label3").Text(), "Мы и не сомневались!");
  EXPECT_EQ(Native("Button3").GetBounds(), (gui::Bounds{176, 136, 75, 25}));
  EXPECT_EQ(Native("Button3").Text(), "Выход");
  EXPECT_EQ(Native("Label2").GetBounds().left, 272);
  EXPECT_EQ(Native("Label2").GetBounds().top, 168);
}

// Exactly five moves, in order, each of Top alone.
TEST_F(Answers, YesAssignsFiveTopsInOrder) {
  const auto before = Layout();
  const std::size_t from = Hl().Moves().size();
  Form1->Button1->Click();
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"Label1", 1000}, {"Label3", 40}, {"Button1", 1000}, {"Button2", 1000}, {"Button3", 136}};
  // A fatal check, since a shorter log would let the indexing below run past its end.
  ASSERT_EQ(Hl().Moves().size() - from, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [name, bounds] = Hl().Moves()[from + i];
    EXPECT_EQ(name, expected[i].first);
    EXPECT_EQ(bounds.top, expected[i].second);
    EXPECT_EQ(bounds.left, before.at(name).left) << name << " must keep its Left";
  }
}

TEST_F(Answers, YesAgainChangesNothing) {
  Form1->Button1->Click();
  const auto once = Layout();
  // Click is called directly because Button1 now lies at Top 1000, where the pointer cannot reach
  // it.
  Form1->Button1->Click();
  EXPECT_EQ(Layout(), once);
}

// No goes to the parking row from wherever it jumped to, keeping its Left,
// and the pointer can no longer reach it.
TEST_F(Answers, AfterYesNoIsOutOfReach) {
  ScriptedTicks ticks({1});
  Hl().Post([&] {
    User().MovePointerOnto("Button2");
    // Read after the pointer has arrived, since entering Button2 makes it jump; the click below
    // must then change Top alone.
    const std::int32_t jumped_left = Native("Button2").GetBounds().left;
    Form1->Button1->Click();
    EXPECT_EQ(Native("Button2").GetBounds(), (gui::Bounds{jumped_left, 1000, 75, 25}));
    const std::size_t moves = Hl().Moves().size();
    // Steps of 3 pixels cannot skip a 75 by 25 button, so the sweep would meet Button2 if it were
    // still inside.
    for (std::int32_t y = 0; y < 191; y += 3) {
      for (std::int32_t x = 0; x < 426; x += 3) {
        User().MovePointer(x, y);
      }
    }
    EXPECT_EQ(Hl().Moves().size(), moves) << "nothing may move after the verdict";
  });
  gui::Application->Run();
}

}  // namespace
}  // namespace survey_test
