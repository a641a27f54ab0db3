// The contract on the native back end this probe is linked with: one line
// per check, "ok ..." or "FAIL ...", and a non-zero exit on any failure.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "contract_cases.h"
#include "contract_runner.h"
#include "counting_backend.h"
#include "gui/platform.h"
#include "native_view.h"

namespace {

class PrintReport final : public contract::Report {
 public:
  void Check(bool ok, const std::string& what) override {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    ++(ok ? passed_ : failed_);
  }
  [[nodiscard]] int Passed() const { return passed_; }
  [[nodiscard]] int Failed() const { return failed_; }

 private:
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace

int main() {
  try {
    contract::CountingBackend backend(gui::PlatformBackend());
    backend.Initialize();
    const auto view = contract::MakeNativeView(backend);
    PrintReport report;
    contract::ContractRun run(backend, *view, report);
    for (const contract::PlacementCase& placement : contract::PlacementCases()) {
      run.Placement(placement);
    }
    run.Geometry();
    run.Stacking();
    run.TabChain();
    run.EnterThenClick();
    run.PressWithoutEnter();
    run.PressWhereEnterMovesAway();
    run.TapWhereEnterMovesAway();
    run.TapWhileJumpsComeBack();
    run.ReleaseOfFingerAndMouse();
    run.MoveThatChangesNothing();
    run.ParkAndUnpark();
    run.StraightMovesAfterJumps();
    std::printf("%d passed, %d failed\n", report.Passed(), report.Failed());
    return report.Failed() == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::printf("FAIL %s\n", error.what());
    return 1;
  }
}
