// The contract on the in-memory back end, every case of it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "contract_cases.h"
#include "contract_runner.h"
#include "counting_backend.h"
#include "gui/backends/headless/headless_backend.h"
#include "gui/layout/placement.h"
#include "headless_view.h"

namespace contract {

// Names the screen in test names' output instead of its bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

namespace {

// Hands each check of a run to GoogleTest, so that ContractRun itself needs to know nothing of the
// test framework.
class GtestReport final : public Report {
 public:
  // EXPECT_TRUE notes a failure and returns, so a case runs on after a failed check and can report
  // several at once; the text is printed only on failure.
  void Check(bool ok, const std::string& what) override { EXPECT_TRUE(ok) << what; }
};

// GoogleTest builds a new fixture for each test, so the screen, the text scale and the move counts
// set or gathered in one test never reach the next.
class Contract : public ::testing::Test {
 protected:
  Contract() {
    auto headless = std::make_unique<gui::headless::HeadlessBackend>();
    // The plain pointer is taken before ownership passes to the counting wrapper; the tests and
    // the view reach the in-memory back end through it afterwards.
    headless_ = headless.get();
    backend_ = std::make_unique<CountingBackend>(std::move(headless));
    // This has to come before the run is made, since ContractRun expects a back end that is
    // already initialised.
    backend_->Initialize();
    view_ = std::make_unique<HeadlessView>(*headless_);
    run_ = std::make_unique<ContractRun>(*backend_, *view_, report_);
  }

  // Not owned: it stays valid only as long as backend_, which holds the object.
  gui::headless::HeadlessBackend* headless_ = nullptr;
  std::unique_ptr<CountingBackend> backend_;
  std::unique_ptr<HeadlessView> view_;
  GtestReport report_;
  // Declared last so that it is destroyed first: it keeps references to the back end, the view and
  // the report above it.
  std::unique_ptr<ContractRun> run_;
};

class ContractPlacement : public Contract, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ContractPlacement, EveryPositionAndBorderStyle) {
  // The screen is set before any window opens, because the run works out the expected place from
  // the screen the back end reports.
  headless_->SetScreen(GetParam().screen);
  const auto cases = PlacementCases();
  // Without this a table that lost rows would still pass; 8 positions times 6 styles make 48
  // cases, and any other count ends the test here.
  ASSERT_EQ(cases.size(), 8U * 6U) << "positions x border styles the reader accepts";
  for (const PlacementCase& placement : cases) {
    run_->Placement(placement);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ContractPlacement, ::testing::ValuesIn(Screens().begin(), Screens().end()),
                         [](const auto& param_info) {
                           std::string name = param_info.param.name;
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "a-b" becomes "ab"; two screens whose names differ only in hyphens
                           // would clash.
                           std::erase(name, '-');
                           return name;
                         });

// Returns a reference into the table, which therefore has to outlive the call. An unknown name
// throws, so a misspelt anchor fails its test instead of being checked against some other screen.
const gui::ScreenGeometry& ScreenNamed(const std::string& name) {
  for (const ScreenCase& screen : Screens()) {
    if (name == screen.name) {
      return screen.screen;
    }
  }
  throw std::out_of_range(name);
}

// The layer's placement against places worked out by hand, on the screens
// whose work areas do not start at 0,0.
TEST_F(Contract, PlacementMatchesHandWorkedPlaces) {
  for (const PlacementAnchor& anchor : PlacementAnchors()) {
    // Calls the placement directly and opens no window, so a failure here lies in the arithmetic
    // and not in a back end.
    const gui::Bounds placed =
        gui::PlaceWindow(kStoredWindow, anchor.position, anchor.border, ScreenNamed(anchor.screen));
    EXPECT_EQ(Describe(Point{placed.left, placed.top}), Describe(anchor.outer_top_left))
        << anchor.screen << " position " << static_cast<int>(anchor.position) << " border "
        << static_cast<int>(anchor.border);
    // Whatever the position and border, placement may move the stored window but not resize it.
    EXPECT_EQ(placed.width, kStoredWindow.width);
    EXPECT_EQ(placed.height, kStoredWindow.height);
  }
}

TEST_F(Contract, Geometry) { run_->Geometry(); }

TEST_F(Contract, Stacking) { run_->Stacking(); }

TEST_F(Contract, TabChainWrapsFromEveryControl) { run_->TabChain(); }

TEST_F(Contract, EnterThenClick) { run_->EnterThenClick(); }

TEST_F(Contract, PressWithoutEnter) { run_->PressWithoutEnter(); }

TEST_F(Contract, PressWhereEnterMovesAway) { run_->PressWhereEnterMovesAway(); }

TEST_F(Contract, TapWhereEnterMovesAway) { run_->TapWhereEnterMovesAway(); }

TEST_F(Contract, TapWhileJumpsComeBack) { run_->TapWhileJumpsComeBack(); }

TEST_F(Contract, ReleaseOfFingerAndMouse) { run_->ReleaseOfFingerAndMouse(); }

// The in-memory back end's own record agrees with the count at the seam:
// only the real move reached it.
TEST_F(Contract, MoveThatChangesNothing) {
  run_->MoveThatChangesNothing();
  // Counted over all moves since the fixture was made: 0 would mean the real move was lost, 2 that
  // the idle one got through as well.
  std::size_t moves_of_c = 0;
  for (const auto& [name, bounds] : headless_->Moves()) {
    moves_of_c += name == "ButtonC" ? 1U : 0U;
  }
  EXPECT_EQ(moves_of_c, 1U);
}

TEST_F(Contract, ParkAndUnpark) { run_->ParkAndUnpark(); }

TEST_F(Contract, ReaderSeesWhatIsInView) { run_->ReaderSeesWhatIsInView(); }

TEST_F(Contract, StraightMovesAfterJumps) { run_->StraightMovesAfterJumps(); }

TEST_F(Contract, StartupFailureMessage) { run_->StartupFailureMessage(); }

// With the system's text scaled (144 dpi): the layer works in its own
// pixels, the native window and all in it half as large again.
TEST_F(Contract, EveryCaseWithTextScaled) {
  // 144 / 96 = 1.5. Set before the first window opens, so that every case below runs at this
  // scale.
  headless_->SetTextScale(1.5);
  headless_->SetScreen(Screens().front().screen);
  for (const PlacementCase& placement : PlacementCases()) {
    run_->Placement(placement);
  }
  // From here on the cases share one back end, whose counts are never reset: totals carry over
  // from case to case, unlike in the single tests above.
  run_->Geometry();
  run_->Stacking();
  run_->TabChain();
  run_->EnterThenClick();
  run_->PressWithoutEnter();
  run_->PressWhereEnterMovesAway();
  run_->TapWhereEnterMovesAway();
  run_->TapWhileJumpsComeBack();
  run_->ReleaseOfFingerAndMouse();
  run_->MoveThatChangesNothing();
  run_->ParkAndUnpark();
  run_->ReaderSeesWhatIsInView();
  run_->StraightMovesAfterJumps();
}

}  // namespace
}  // namespace contract
