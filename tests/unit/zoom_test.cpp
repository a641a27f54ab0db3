// Where the screen can draw a window smaller (a page in a viewport), the
// layer fits the whole window into the room it has, upright or on its side,
// and places it again whenever that room changes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"

namespace survey_test {
namespace {

using Zoom = AppTest;

gui::ScreenGeometry Viewport(std::int32_t width, std::int32_t height) {
  const gui::Bounds view{0, 0, width, height};
  gui::ScreenGeometry screen{view, view, view, {}, true};
  screen.can_zoom = true;
  return screen;
}

struct ViewportCase {
  const char* what;
  std::int32_t width;
  std::int32_t height;
  double zoom;
};

// 426 x 191 drawn whole inside each viewport, centred in it.
void ExpectFitted(const gui::headless::HeadlessWindow& window, const ViewportCase& view) {
  EXPECT_NEAR(window.Zoom(), view.zoom, 1e-9);
  const gui::Bounds& b = window.GetBounds();
  EXPECT_EQ(b.width, 426);
  EXPECT_EQ(b.height, 191);
  const double drawn_width = 426 * view.zoom;
  const double drawn_height = 191 * view.zoom;
  EXPECT_LE(b.left + drawn_width, view.width + 0.5);
  EXPECT_LE(b.top + drawn_height, view.height + 0.5);
  EXPECT_NEAR(b.left, (view.width - drawn_width) / 2, 1.0);
  EXPECT_NEAR(b.top, (view.height - drawn_height) / 2, 1.0);
}

const std::vector<ViewportCase>& Viewports() {
  static const std::vector<ViewportCase> kViews{
      {"a desktop browser", 1280, 800, 1.0},
      {"exactly the window", 426, 191, 1.0},
      {"an upright phone: the width is the limit", 360, 640, 360.0 / 426},
      {"a phone on its side: the height is the limit", 800, 150, 150.0 / 191},
      {"a short browser window", 1280, 120, 120.0 / 191},
  };
  return kViews;
}

TEST_F(Zoom, FitsTheWholeWindowIntoTheViewport) {
  for (const ViewportCase& view : Viewports()) {
    SCOPED_TRACE(view.what);
    TearDown();
    SetUp();
    Hl().SetScreen(Viewport(view.width, view.height));
    Hl().Post([&] { User().RequestClose(); });
    CreateSurvey();
    gui::Application->Run();
    ExpectFitted(Hl().Main(), view);
  }
}

// The viewport turns from upright to its side and back: placed again each
// time, as if it had been opened that way.
TEST_F(Zoom, PlacesAgainWhenTheScreenChanges) {
  Hl().SetScreen(Viewport(1280, 800));
  CreateSurvey();
  Hl().Post([&] {
    for (const ViewportCase& view : Viewports()) {
      SCOPED_TRACE(view.what);
      Hl().SetScreen(Viewport(view.width, view.height));
      Hl().Main().Sink().NativeScreenChanged();
      ExpectFitted(Hl().Main(), view);
    }
    User().RequestClose();
  });
  gui::Application->Run();
}

// A desktop keeps its windows at their size, however small the screen.
TEST_F(Zoom, DesktopsNeverZoom) {
  Hl().ScreenSize(320, 150);
  CreateSurvey();
  Hl().Post([&] { User().RequestClose(); });
  gui::Application->Run();
  EXPECT_EQ(Hl().Main().Zoom(), 1.0);
  EXPECT_EQ(Hl().Main().GetBounds().width, 426);
}

}  // namespace
}  // namespace survey_test
