// Scaled text: the whole window grows with the system's text, and the
// program keeps working in its own pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fixture.h"
#include "tick_script.h"

namespace survey_test {
namespace {

class ScaledText : public AppTest, public ::testing::WithParamInterface<double> {};

TEST_P(ScaledText, WindowControlsAndOwnFontsGrowTogether) {
  const double scale = GetParam();
  Hl().SetTextScale(scale);
  CreateSurvey();
  const auto native = [scale](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v * scale)); };

  EXPECT_EQ(Form1->Width, 426) << "the program's own size does not change";
  EXPECT_EQ(Form1->Height, 191);
  EXPECT_EQ(Hl().Main().GetBounds().width, native(426));
  EXPECT_EQ(Hl().Main().GetBounds().height, native(191));
  for (const auto& control : Form1->Controls()) {
    SCOPED_TRACE(control->Name);
    const gui::Bounds b = control->BoundsRect();
    const gui::Bounds n = Native(control->Name.c_str()).GetBounds();
    EXPECT_EQ(n.left, native(b.left));
    EXPECT_EQ(n.top, native(b.top));
    EXPECT_EQ(n.left + n.width, native(b.left + b.width)) << "right edge";
    EXPECT_EQ(n.top + n.height, native(b.top + b.height)) << "bottom edge";
  }
  EXPECT_EQ(Native("Label1").Font().height, native(-64));
  EXPECT_EQ(Native("Label3").Font().height, native(-48));
  EXPECT_TRUE(Native("Label2").Font().IsSystemDefault()) << "the system scales its own font";

  // The jump is drawn in the program's pixels and lands scaled.
  ScriptedTicks ticks({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007});
  Form1->Show();
  Form1->Button2MouseEnter(Form1->Button2);
  const gui::Bounds jumped = Form1->Button2->BoundsRect();
  EXPECT_LE(jumped.left + jumped.width, 426);
  EXPECT_LE(jumped.top + jumped.height, 191);
  EXPECT_EQ(Native("Button2").GetBounds().left, native(jumped.left));
  EXPECT_EQ(Native("Button2").GetBounds().top, native(jumped.top));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaledText, ::testing::Values(1.25, 1.5, 2.0));

// A native extent comes back as the least size in the program's pixels that
// still covers it once scaled again: never a pixel short, never one more.
TEST(WindowScale, ReadsANativeExtentBackAsTheLeastSizeThatCoversIt) {
  for (const double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5}) {
    const gui::WindowScale scale(factor);
    for (std::int32_t native = 0; native <= 600; ++native) {
      const std::int32_t size = scale.FromNative(native);
      ASSERT_GE(size * factor, native - 1e-6)
          << "at " << factor << ", " << native << " read back as " << size;
      ASSERT_LT((size - 1) * factor, native) << "at " << factor << ", " << native << " read back as " << size;
    }
  }
  struct Case {
    double factor;
    std::int32_t native, size;
  };
  for (const Case c : {Case{1.25, 103, 83}, Case{1.25, 100, 80}, Case{1.5, 104, 70}, Case{1.5, 1, 1},
                       Case{2.0, 101, 51}, Case{1.0, 77, 77}}) {
    EXPECT_EQ(gui::WindowScale(c.factor).FromNative(c.native), c.size) << c.factor << ", " << c.native;
  }
}

// Where the text's measure does not divide by the scale, the label that
// sizes itself to it still shows the whole text: at 1.25 the question,
// 103 px wide natively, is 83 px in the program and 103 on the screen.
TEST_F(AppTest, ScaledLabelSizedToItsTextShowsItWhole) {
  Hl().SetTextScale(1.25);
  Hl().SetTextMeasure([](std::string_view /*text*/, const gui::FontSpec& /*font*/) {
    return gui::Extent{103, 79};
  });
  CreateSurvey();
  EXPECT_EQ(Form1->Label1->Width, 83);
  EXPECT_EQ(Form1->Label1->Height, 64);
  const gui::Bounds native = Native("Label1").GetBounds();
  EXPECT_GE(native.width, 103) << "the right end of the text is cut off";
  EXPECT_GE(native.height, 79) << "the bottom of the text is cut off";
}

// Text drawn smaller than at 96 dpi leaves the window alone.
TEST_F(AppTest, SmallerTextLeavesTheWindowAsStored) {
  Hl().SetTextScale(0.75);
  CreateSurvey();
  EXPECT_EQ(Hl().Main().GetBounds(), (gui::Bounds{520, 491, 426, 191}));
  EXPECT_EQ(Native("Button2").GetBounds(), (gui::Bounds{265, 136, 75, 25}));
}

}  // namespace
}  // namespace survey_test
