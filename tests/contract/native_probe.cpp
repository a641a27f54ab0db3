// The contract on the native back end this probe is linked with: one line
// per check, "ok ..." or "FAIL ...", and a non-zero exit on any failure.
//
//   contract_probe [--work-area LEFT,TOP,WIDTH,HEIGHT]
//
// --work-area: the work area the display was made to claim, which the back
// end must report and a default-placed window must start at.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "contract_cases.h"
#include "contract_form.h"
#include "contract_runner.h"
#include "counting_backend.h"
#include "gui/platform.h"
#include "native_view.h"

namespace {

class PrintReport final : public contract::Report {
 public:
  void Check(bool ok, const std::string& what) override {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    // Flushed line by line, so the results so far survive if a later check crashes or hangs.
    std::fflush(stdout);
    // The conditional picks one of the two counters itself, so each check raises exactly one.
    ++(ok ? passed_ : failed_);
  }
  [[nodiscard]] int Passed() const { return passed_; }
  [[nodiscard]] int Failed() const { return failed_; }

 private:
  int passed_ = 0;
  int failed_ = 0;
};

class NoOwner final : public gui::FormOwner {
  void FormClosed(gui::TForm& /*form*/) override {}
};

// "640,32,640,992"; nothing unless it is four whole numbers.
std::optional<gui::Bounds> ParseArea(std::string_view text) {
  std::array<std::int32_t, 4> values{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && (at == end || *at++ != ',')) {
      return std::nullopt;
    }
    const auto [next, error] = std::from_chars(at, end, values.at(i));
    if (error != std::errc{}) {
      return std::nullopt;
    }
    at = next;
  }
  if (at != end) {
    return std::nullopt;
  }
  return gui::Bounds{values[0], values[1], values[2], values[3]};
}

// Worked out by hand from what the display claims, not from what the back
// end reports: a back end that took the whole monitor for the work area
// would place every window by it and still agree with itself.
void CheckClaimedWorkArea(contract::CountingBackend& backend, contract::NativeView& view,
                          contract::Report& report, const gui::Bounds& claimed) {
  constexpr std::string_view kCaption = "contract claimed work area";
  NoOwner owner;
  contract::ContractForm form(kCaption, gui::WindowPosition::Default, gui::FormBorderStyle::None);
  form.CreateHandle(backend, owner);
  form.Show();
  if (!view.Attach(kCaption)) {
    report.Check(false, "claimed work area: the window appears on the screen");
    return;
  }
  view.Settle();
  const gui::Bounds reported = backend.Screen().work_area;
  report.Check(reported == claimed, "the back end reports the work area " + contract::Describe(reported) +
                                        ", the display claims " + contract::Describe(claimed));
  const contract::Point corner{claimed.left, claimed.top};
  const auto native = view.WindowPlace();
  report.Check(native && native->left == corner.x && native->top == corner.y,
               "claimed work area: a poDefault/bsNone window natively at " +
                   (native ? contract::Describe(*native) : "nowhere") +
                   ", expected at the claimed work area's top-left " + contract::Describe(corner));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::optional<gui::Bounds> claimed;
    if (argc == 3 && std::string_view(argv[1]) == "--work-area") {
      claimed = ParseArea(argv[2]);
    }
    if (argc > 1 && !claimed) {
      std::printf("FAIL usage: contract_probe [--work-area LEFT,TOP,WIDTH,HEIGHT]\n");
      return 2;
    }
    contract::CountingBackend backend(gui::PlatformBackend());
    backend.Initialize();
    const auto view = contract::MakeNativeView(backend);
    PrintReport report;
    if (claimed) {
      CheckClaimedWorkArea(backend, *view, report, *claimed);
    }
    contract::ContractRun run(backend, *view, report);
    // A run meant to have the system's text scaled says by how much: a
    // setting the system ignored must not pass for one.
    if (const char* scale = std::getenv("SURVEY_CONTRACT_TEXT_SCALE"); scale != nullptr) {
      report.Check(
          std::abs(backend.TextScale() - std::strtod(scale, nullptr)) < 1e-6,
          "the system's text scaled by " + std::to_string(backend.TextScale()) + ", expected " + scale);
    }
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
    run.ReaderSeesWhatIsInView();
    run.StraightMovesAfterJumps();
    // Last: the page keeps a message it has shown.
    run.StartupFailureMessage();
    std::printf("%d passed, %d failed\n", report.Passed(), report.Failed());
    return report.Failed() == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::printf("FAIL %s\n", error.what());
    return 1;
  }
}
