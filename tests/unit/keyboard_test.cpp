// Focus and the tab chain, parked controls included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace survey_test {
namespace {

using gui::headless::Key;

class Keyboard : public AppTest {
 protected:
  // The form is created before it is shown, and showing it is part of the set-up, so each test
  // begins with a window that already has a focus.
  void SetUp() override {
    AppTest::SetUp();
    CreateSurvey();
    Form1->Show();
  }

  // Gives an empty string when nothing has the focus, so a lost focus fails as a name mismatch.
  [[nodiscard]] std::string Focused() const {
    const auto* focused = backend_->Main().Focused();
    return focused != nullptr ? focused->Name() : "";
  }
};

TEST_F(Keyboard, FocusStartsOnYes) { EXPECT_EQ(Focused(), "Button1"); }

TEST_F(Keyboard, TabChainFollowsTabOrderThroughParkedExit) {
  struct Step {
    Key key;
    const char* focused;
  };
  // Each step starts where the last one ended: Tab wraps from Button3 to Button1, and Shift+Tab
  // wraps back.
  const std::vector<Step> steps = {
      {Key::Tab, "Button2"},      {Key::Tab, "Button3"},      {Key::Tab, "Button1"},
      {Key::ShiftTab, "Button3"}, {Key::ShiftTab, "Button2"}, {Key::ShiftTab, "Button1"},
  };
  for (const Step& step : steps) {
    User().PressKey(step.key);
    EXPECT_EQ(Focused(), step.focused);
  }
  EXPECT_FALSE(Native("Button3").InView()) << "Exit is focusable while parked";
}

TEST_F(Keyboard, VerdictViewKeepsTheSameChain) {
  User().PressKey(Key::Space);  // Yes
  EXPECT_TRUE(Native("Label3").InView());
  EXPECT_EQ(Focused(), "Button1");
  User().PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "Button2");
  // Button2 has the focus although it is out of view.
  EXPECT_FALSE(Native("Button2").InView());
}

}  // namespace
}  // namespace survey_test
