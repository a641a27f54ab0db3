// A font's height reaches the back end as the em size: a cell height is
// made one by the face's cell per em, as the back end gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "fixture.h"

namespace survey_test {
namespace {

TEST_F(AppTest, ACellHeightIsDrawnAndMeasuredAtItsEmSize) {
  std::vector<std::int32_t> measured;
  Hl().SetTextMeasure([&measured](std::string_view /*text*/, const gui::FontSpec& font) {
    measured.push_back(font.height);
    return gui::Extent{};
  });
  CreateSurvey();
  struct Case {
    const char* what;
    gui::CellPerEm face;
    std::int32_t height;
    std::int32_t drawn;
  };
  const std::vector<Case> cases = {
      {"an em size as it is", {1150, 1000}, -64, -64},
      {"the default size as it is", {1150, 1000}, 0, 0},
      {"a cell height by the face", {1150, 1000}, 74, -64},
      {"by another face", {2319, 2048}, 74, -65},
      {"half a pixel up", {1000, 870}, 50, -44},
      {"less than half down", {1000, 870}, 51, -44},
      {"never below a pixel", {3, 1}, 1, -1},
      {"a back end that maps cell heights itself", {0, 0}, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hl().SetCellPerEm(c.face);
    measured.clear();
    Form1->Label1->Font.SetHeight(c.height);
    EXPECT_EQ(Native("Label1").Font().height, c.drawn);
    EXPECT_EQ(measured, std::vector<std::int32_t>{c.drawn});
    EXPECT_EQ(Form1->Label1->Font.Params().height, c.height) << "the program keeps the height it set";
  }
}

}  // namespace
}  // namespace survey_test
