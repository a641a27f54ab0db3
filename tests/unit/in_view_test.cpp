// What a screen reader is shown: a label on the parking row stays hidden
// until it comes into the window, and is shown once when it does; buttons
// are never hidden, since the keyboard reaches them wherever they lie.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture.h"

namespace survey_test {
namespace {

using gui::headless::Key;
using gui::headless::ViewChange;

class InView : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CreateSurvey();
    Form1->Show();
  }

  [[nodiscard]] std::vector<std::string> Exposed() const {
    std::vector<std::string> names;
    for (const auto* control : backend_->Main().Controls()) {
      if (control->Exposed()) {
        names.push_back(control->Name());
      }
    }
    return names;
  }
};

TEST_F(InView, OnlyTheParkedVerdictIsHiddenAtStart) {
  EXPECT_EQ(Exposed(), (std::vector<std::string>{"Label1", "Button1", "Button2", "Button3", "Label2"}));
  EXPECT_EQ(Hl().ViewChanges(), (std::vector<ViewChange>{{"Label3", false, {8, 1000, 415, 58}}}));
  EXPECT_FALSE(Native("Button3").InView()) << "Exit is parked, yet exposed";
}

// The question is hidden while it still stands where it was, the verdict
// shown only once it stands where it is read.
TEST_F(InView, YesSwapsWhatIsExposedAtTheRightPlaces) {
  const std::size_t from = Hl().ViewChanges().size();
  User().PressKey(Key::Space);  // Yes has the focus
  const std::vector<ViewChange> changes(Hl().ViewChanges().begin() + static_cast<std::ptrdiff_t>(from),
                                        Hl().ViewChanges().end());
  EXPECT_EQ(changes, (std::vector<ViewChange>{{"Label1", false, {86, 32, 254, 76}},
                                              {"Label3", true, {8, 40, 415, 58}}}));
  EXPECT_EQ(Exposed(), (std::vector<std::string>{"Button1", "Button2", "Button3", "Label2", "Label3"}));
}

TEST_F(InView, TheVerdictIsShownOnceHoweverOftenYesIsAnswered) {
  User().PressKey(Key::Space);
  const std::size_t after_first = Hl().ViewChanges().size();
  User().PressKey(Key::Space);
  User().PressKey(Key::Tab);
  User().PressKey(Key::Tab);
  User().PressKey(Key::Tab);
  User().PressKey(Key::Space);  // Yes again, from the keyboard
  EXPECT_EQ(Hl().ViewChanges().size(), after_first);
  EXPECT_TRUE(Native("Label3").Exposed());
}

// Any part inside the client area is in view, up to the last pixel on
// every side; the credit line is 145 x 16 in a 426 x 191 window.
TEST_F(InView, AnyPartInsideTheWindowIsInView) {
  struct Place {
    std::int32_t left;
    std::int32_t top;
    bool in_view;
  };
  const std::vector<Place> places = {
      {-144, 168, true}, {-145, 168, false}, {425, 168, true},   {426, 168, false},
      {272, -15, true},  {272, -16, false},  {272, 190, true},   {272, 191, false},
      {-144, -15, true}, {425, 190, true},   {-145, -16, false}, {0, 0, true},
  };
  auto& label = *Form1->Label2;
  for (const Place& place : places) {
    SCOPED_TRACE(std::to_string(place.left) + "," + std::to_string(place.top));
    label.Left = place.left;
    label.Top = place.top;
    EXPECT_EQ(Native("Label2").Exposed(), place.in_view);
    EXPECT_EQ(Native("Label2").Exposed(), Native("Label2").InView()) << "the back end's own view of it";
  }
}

TEST_F(InView, ButtonsAreNeverHidden) {
  const std::size_t from = Hl().ViewChanges().size();
  Form1->Button1->Top = 1000;
  Form1->Button2->Left = -500;
  Form1->Button3->Top = 136;
  EXPECT_EQ(Hl().ViewChanges().size(), from);
  EXPECT_TRUE(Native("Button1").Exposed());
  EXPECT_TRUE(Native("Button2").Exposed());
}

// The window's own size decides as well: grown to reach the parking row,
// it has the verdict in view.
TEST_F(InView, AWindowGrownOverTheParkingRowShowsTheVerdict) {
  Form1->Height = 1001;
  EXPECT_TRUE(Native("Label3").Exposed());
  Form1->Height = 1000;
  EXPECT_FALSE(Native("Label3").Exposed());
}

}  // namespace
}  // namespace survey_test
