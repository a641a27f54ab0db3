// The native loop run until the window shows, or for long enough to settle.
#include "display_view.h"

#include <chrono>

namespace contract {

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a layout pass of the frame clock and the round trips of
// an injected event.
constexpr auto kSettle = std::chrono::milliseconds(60);
constexpr auto kAppear = std::chrono::seconds(5);

}  // namespace

bool DisplayView::Attach(std::string_view caption) {
  const auto deadline = Clock::now() + kAppear;
  while (Clock::now() < deadline) {
    Pump();
    if (TakeShown(caption)) {
      return true;
    }
    Pause();
  }
  return false;
}

void DisplayView::Settle() {
  const auto until = Clock::now() + kSettle;
  do {
    Pump();
    Pause();
  } while (Clock::now() < until);
  Pump();
}

}  // namespace contract
