// Fitting a text into its width, and a label sized to its fitted text.
#include "gui/layout/text_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace survey_test {
namespace {

using MeasureFn = std::function<gui::Extent(const gui::FontSpec&)>;

// A face whose text is `natural` pixels wide at full width, drawn in whole
// pixels, or (stepped) in whole steps of a character width as GDI's lfWidth
// gives them.
MeasureFn Face(std::int32_t natural, std::int32_t step = 1) {
  return [natural, step](const gui::FontSpec& font) {
    const std::int32_t exact = natural * font.squeeze / 1000;
    return gui::Extent{exact / step * step, 20};
  };
}

TEST(TextFit, CondensesJustEnoughAndNoMore) {
  struct Case {
    const char* what;
    std::int32_t natural;
    std::int32_t step;
    std::int32_t width;
  };
  const std::vector<Case> cases = {
      {"a wide substitute", 330, 1, 254},
      {"a little too wide", 255, 1, 254},
      {"in steps of a character width", 330, 12, 254},
      {"far too wide", 5000, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MeasureFn measure = Face(c.natural, c.step);
    const gui::FontSpec fitted = gui::FitText({"Arial Narrow", -64}, c.width, measure);
    EXPECT_LT(fitted.squeeze, 1000);
    EXPECT_LE(measure(fitted).width, c.width);
    gui::FontSpec wider = fitted;
    ++wider.squeeze;
    EXPECT_GT(measure(wider).width, c.width) << "a wider squeeze still fits: " << fitted.squeeze;
    EXPECT_EQ(fitted.name, "Arial Narrow");
    EXPECT_EQ(fitted.height, -64) << "only the width changes";
  }
}

TEST(TextFit, LeavesTheFontAloneWhenNothingIsToBeDone) {
  const gui::FontSpec font{"Arial Narrow", -64};
  struct Case {
    const char* what;
    MeasureFn measure;
    std::int32_t width;
  };
  const std::vector<Case> cases = {
      {"it fits", Face(250), 254},
      {"it fits exactly", Face(254), 254},
      {"nothing can be measured", [](const gui::FontSpec&) { return gui::Extent{}; }, 254},
      {"no width to fit", Face(330), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(gui::FitText(font, c.width, c.measure), font);
  }
}

// With a face wider than the one asked for, the question keeps its stored
// width and the native label gets the condensed font; the credit line, in
// the system's font, is laid out by the system and never condensed.
TEST_F(AppTest, LabelsTakeTheSizeOfTheirFittedText) {
  Hl().SetTextMeasure([](std::string_view text, const gui::FontSpec& font) {
    const auto natural = static_cast<std::int32_t>(text.size()) * (font.IsSystemDefault() ? 8 : 30);
    return gui::Extent{natural * font.squeeze / 1000, font.IsSystemDefault() ? 15 : 75};
  });
  CreateSurvey();
  const auto& question = Native("Label1");
  EXPECT_LT(question.Font().squeeze, 1000);
  EXPECT_LE(question.GetBounds().width, 254);
  EXPECT_GT(question.GetBounds().width, 240) << "condensed no more than needed";
  EXPECT_EQ(question.GetBounds().height, 75);
  EXPECT_EQ(Form1->Label1->Width, question.GetBounds().width);
  EXPECT_EQ(Form1->Label1->DrawnFont(), question.Font());

  const auto& credit = Native("Label2");
  EXPECT_EQ(credit.Font().squeeze, 1000);
  EXPECT_EQ(credit.GetBounds(), (gui::Bounds{272, 168, 19 * 8, 15}));
}

}  // namespace
}  // namespace survey_test
