// Start-up, run and shutdown: the order of the steps, the one window, and
// exit code 0 on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "gui/button.h"
#include "gui/form.h"

namespace survey_test {
namespace {

using gui::headless::Key;

// A form class that has no stored description.
class TProbeForm : public gui::TForm {
 public:
  TProbeForm();
  static const gui::FormClass& ClassInfo() {
    static constexpr gui::FormClass kClass{"TProbeForm", {}, {}};
    return kClass;
  }
  bool reference_was_set = false;
};
TProbeForm* ProbeForm = nullptr;
TProbeForm::TProbeForm() : reference_was_set(ProbeForm == this) {}

// A form class whose stored description is malformed (fixtures/broken_form.lfm).
class TBrokenForm : public gui::TForm {
 public:
  gui::TButton* Button1 = nullptr;
  static const gui::FormClass& ClassInfo() {
    static constexpr std::array kFields{gui::Field<&TBrokenForm::Button1>("Button1")};
    static constexpr gui::FormClass kClass{"TBrokenForm", {}, kFields, "broken_form.lfm"};
    return kClass;
  }
};
TBrokenForm* BrokenForm = nullptr;

using Application = AppTest;

TEST_F(Application, StartsInOrderAndShowsOnlyWhenRunning) {
  bool visible_in_loop = false;
  Hl().Post([&] {
    visible_in_loop = Hl().Main().Visible();
    User().RequestClose();
  });
  static_cast<void>(SurveyMain());
  EXPECT_TRUE(gui::RequireDerivedFormResource);
  EXPECT_EQ(Hl().Calls(), (std::vector<std::string>{"Initialize", "CreateWindow", "CreateControl Label1",
                                                    "CreateControl Button1", "CreateControl Button2",
                                                    "CreateControl Button3", "CreateControl Label2",
                                                    "CreateControl Label3", "Show", "Run", "Quit"}));
  EXPECT_TRUE(visible_in_loop);
}

// A page lays itself out again for every measure taken after a change to
// the window, so no native control is made before the last text is measured.
TEST_F(Application, MeasuresEveryTextBeforeMakingAnyControl) {
  Hl().SetTextMeasure([this](std::string_view text, const gui::FontSpec& font) {
    Hl().Record("MeasureText " + std::string(text));
    return gui::Extent{static_cast<std::int32_t>(text.size()) * (font.IsSystemDefault() ? 8 : 30), 15};
  });
  CreateSurvey();
  const std::vector<std::string>& calls = Hl().Calls();
  const auto first_control = std::find_if(
      calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("CreateControl"); });
  const auto is_measure = [](const std::string& call) { return call.starts_with("MeasureText"); };
  ASSERT_NE(first_control, calls.end());
  EXPECT_TRUE(std::any_of(calls.begin(), first_control, is_measure)) << "no text measured at all";
  EXPECT_TRUE(std::none_of(first_control, calls.end(), is_measure))
      << "a text measured after the first control was made";
}

TEST_F(Application, WindowIsHiddenUntilRunThenCentred) {
  CreateSurvey();
  EXPECT_FALSE(Hl().Main().Visible());
  Hl().ScreenSize(1280, 1024);
  Hl().Post([&] { User().RequestClose(); });
  gui::Application->Run();
  // Stored at (520, 491); centred on the screen when shown.
  EXPECT_EQ(Hl().Main().GetBounds(), (gui::Bounds{(1280 - 426) / 2, (1024 - 191) / 2, 426, 191}));
}

// Form1, the main form and the target of every bound handler are one object.
TEST_F(Application, Form1IsTheOneWindow) {
  CreateSurvey();
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(gui::Application->MainForm(), Form1);
  for (const auto& control : Form1->Controls()) {
    for (const gui::TNotifyEvent* event : {&control->OnClick, &control->OnMouseEnter}) {
      if (*event) {
        EXPECT_EQ(event->target, Form1) << control->Name;
      }
    }
  }
}

TEST_F(Application, ReferenceNamesTheWindowBeforeItsConstructionRuns) {
  gui::Application->Initialize(gui::PlatformBackend());
  gui::Application->CreateForm(ProbeForm);
  ASSERT_NE(ProbeForm, nullptr);
  EXPECT_TRUE(ProbeForm->reference_was_set);
  // Without a description and without the switch, the window is empty.
  EXPECT_TRUE(ProbeForm->Controls().empty());
}

// Every way out, from both views, ends the loop because the window closed;
// main then returns. The exit code itself is the real process's, checked end
// to end on each path.
TEST_F(Application, EveryClosePathEndsTheLoop) {
  struct Path {
    const char* name;
    bool verdict_first;
    std::function<void(gui::headless::SimulatedUser&)> act;
  };
  const std::vector<Path> paths = {
      {"No by keyboard", false, [](auto& hl) { hl.PressKey(Key::Tab), hl.PressKey(Key::Space); }},
      {"parked Exit by keyboard", false,
       [](auto& hl) { hl.PressKey(Key::Tab), hl.PressKey(Key::Tab), hl.PressKey(Key::Enter); }},
      {"system close", false, [](auto& hl) { hl.RequestClose(); }},
      {"Exit by pointer", true, [](auto& hl) { hl.MovePointerOnto("Button3"), hl.PressPointer(); }},
      {"parked No by keyboard", true, [](auto& hl) { hl.PressKey(Key::Tab), hl.PressKey(Key::Space); }},
      {"system close", true, [](auto& hl) { hl.RequestClose(); }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(std::string(path.name) + (path.verdict_first ? " from the verdict" : " from the question"));
    TearDown();
    SetUp();
    Hl().Post([&] {
      if (path.verdict_first) {
        User().PressKey(Key::Space);  // Yes has the focus
        ASSERT_TRUE(Hl().Find("Label3").InView());
      }
      path.act(User());
    });
    static_cast<void>(SurveyMain());
    EXPECT_TRUE(Hl().QuitRequested()) << "the loop must end because the window closed";
    EXPECT_FALSE(Hl().Main().Visible());
  }
}

TEST_F(Application, CloseBeforeTheLoopRunsEndsAtOnce) {
  CreateSurvey();
  Form1->Close();
  gui::Application->Run();
  EXPECT_TRUE(gui::Application->Terminated());
  EXPECT_EQ(std::count(Hl().Calls().begin(), Hl().Calls().end(), "Run"), 0);
}

using ApplicationDeathTest = AppTest;

TEST_F(ApplicationDeathTest, MissingDescriptionStopsStartUp) {
  gui::RequireDerivedFormResource = true;
  gui::Application->Initialize(gui::PlatformBackend());
  EXPECT_EXIT(gui::Application->CreateForm(ProbeForm), ::testing::ExitedWithCode(1),
              "^Form resource TProbeForm not found\\. For resourceless forms CreateNew constructor must be "
              "used\\. See the global variable RequireDerivedFormResource\\.\n$");
}

TEST_F(ApplicationDeathTest, MalformedDescriptionStopsStartUpWithItsPosition) {
  gui::Application->Initialize(gui::PlatformBackend());
  EXPECT_EXIT(gui::Application->CreateForm(BrokenForm), ::testing::ExitedWithCode(1),
              "^survey: broken_form\\.lfm:4:12: expected an integer for 'Left', found string 'ten'\n$");
}

}  // namespace
}  // namespace survey_test
