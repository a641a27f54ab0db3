// The pointer policy alone, against a host of plain rectangles: several
// pointers at once, presses at places never moved to, spent presses and
// their releases, moves held back while a handler runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gui/layout/pointer.h"

namespace {

using gui::Bounds;
using gui::Point;
using gui::PointerKind;
using gui::PointerPolicy;

// Plays scripted pointer events against gui::PointerPolicy and compares the resulting log of
// enters and verdicts with an expected text. Play builds a new Host and policy for each case,
// feeds in the steps in order and joins the log. Control runs both ways: the policy calls the
// Host's Entered, and the Host may answer by moving that control and reporting it through
// ControlMoved, which can bring on further enters. The Host therefore has to be attached to its
// policy before anything moves.
constexpr gui::Extent kClient{400, 200};
// N jumps when entered; Y stays. Y is made last, so it lies above N.
constexpr int kN = 0;
constexpr int kY = 1;
// Also the target of a press on empty ground: the cases that press at kStill pass it and expect
// the press to go on.
constexpr int kNone = -1;

class Host final : public gui::PointerHost {
 public:
  Host() : controls_{{0, 0, 50, 50}, {300, 100, 50, 50}} {}

  // The targets are rebuilt from the current rectangles on every call, so the answer follows a
  // control that has just moved. The index serves as the control's number, and stored order puts Y
  // after N.
  [[nodiscard]] int ControlAt(Point at) const override {
    std::vector<gui::PointerTarget> targets;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      targets.push_back({controls_[i], static_cast<std::int32_t>(i), true});
    }
    return gui::HitTest(targets, kClient, at);
  }

  // As the survey's handler does: the top first, then the left, each a
  // move of its own.
  void Entered(int control) override {
    log_.push_back(std::string("enter ") + (control == kN ? "N" : "Y"));
    auto& route = routes_.at(static_cast<std::size_t>(control));
    // With its route used up, or never given, a control stays where it is when entered.
    if (!route.empty()) {
      const Point to = route.front();
      // The point is copied and taken off the route before the move, so that an enter brought on
      // by the move itself finds the next point and not this one again.
      route.erase(route.begin());
      Place(control, to);
    }
  }

  void Place(int control, Point to) {
    Bounds& b = controls_.at(static_cast<std::size_t>(control));
    // Each half is reported by itself, so the policy also hears of the place in between: from (0,
    // 0) to (100, 140) N passes through (0, 140). A half that changes nothing is reported too.
    b.top = to.y;
    policy_->ControlMoved(control);
    b.left = to.x;
    policy_->ControlMoved(control);
  }

  // The policy takes the host in its constructor, so the host can learn of the policy only
  // afterwards. Place uses the pointer unchecked.
  void Attach(PointerPolicy& policy) { policy_ = &policy; }
  std::vector<Point>& Route(int control) { return routes_.at(static_cast<std::size_t>(control)); }
  std::vector<std::string>& Log() { return log_; }

 private:
  std::vector<Bounds> controls_;
  // Two empty routes, one for each control; the 2 is a size, not an element.
  std::vector<std::vector<Point>> routes_{2};
  std::vector<std::string> log_;
  PointerPolicy* policy_ = nullptr;
};

struct Step {
  // Hold and Release stand for a handler that starts and returns. Place moves a control from
  // outside, without an enter as its cause.
  enum class Op : std::uint8_t { Move, Down, Up, Leave, Place, Hold, Release };
  Op op;
  std::int32_t id = 0;
  PointerKind kind = PointerKind::Mouse;
  Point at;
  int control = kNone;  // Down: the control the toolkit gave the press to; Place: the one placed
};

Step MoveTo(std::int32_t id, PointerKind kind, Point at) { return {Step::Op::Move, id, kind, at, kNone}; }
Step Down(std::int32_t id, PointerKind kind, Point at, int target) {
  return {Step::Op::Down, id, kind, at, target};
}
Step Up(std::int32_t id, PointerKind kind, Point at) { return {Step::Op::Up, id, kind, at, kNone}; }
Step Leave(std::int32_t id) { return {Step::Op::Leave, id, PointerKind::Mouse, {}, kNone}; }
Step Place(int control, Point to) { return {Step::Op::Place, 0, PointerKind::Mouse, to, control}; }
Step HoldOn() { return {Step::Op::Hold, 0, PointerKind::Mouse, {}, kNone}; }
Step LetGo() { return {Step::Op::Release, 0, PointerKind::Mouse, {}, kNone}; }

// n_route lists where N goes on its first enter, its second and so on. An empty expected text
// means that nothing was entered and no press or release took place.
struct PolicyCase {
  const char* what;
  std::vector<Point> n_route;
  std::vector<Step> steps;
  const char* expected;
};

constexpr std::int32_t kMouse = 1;
constexpr std::int32_t kFinger = 2;
constexpr std::int32_t kPen = 3;
constexpr PointerKind kTouch = PointerKind::Touch;
constexpr PointerKind kMouseKind = PointerKind::Mouse;
constexpr Point kOnN{25, 25};
constexpr Point kOnY{325, 125};
// Where N lies under kStill, and a place nobody stands on.
constexpr Point kStill{225, 25};
// N is 50 wide and high, so from here it covers 200 to 250 across and 0 to 50 down, with kStill at
// its centre.
constexpr Point kNUnderStill{200, 0};
constexpr Point kNHome{0, 0};
constexpr Point kNFree{100, 140};

std::string Play(const PolicyCase& c) {
  Host host;
  PointerPolicy policy(host);
  host.Attach(policy);
  host.Route(kN) = c.n_route;
  // Declared after the host and the policy, so any holds left over are destroyed before the two
  // they depend on. Pointers let a hold outlive the step that made it.
  std::vector<std::unique_ptr<PointerPolicy::Hold>> holds;
  for (const Step& step : c.steps) {
    const gui::PointerReport report{step.id, step.kind, step.at};
    switch (step.op) {
      case Step::Op::Move:
        policy.Move(report);
        break;
      case Step::Op::Down:
        // The verdict is logged after Down has returned, so the enters that the press causes stand
        // before it in the log.
        host.Log().push_back(policy.Down(report, step.control) ? "down goes on" : "down spent");
        break;
      case Step::Op::Up:
        host.Log().push_back(policy.Up(report) ? "up goes on" : "up spent");
        break;
      case Step::Op::Leave:
        policy.Leave(step.id);
        break;
      case Step::Op::Place:
        host.Place(step.control, step.at);
        break;
      case Step::Op::Hold:
        holds.push_back(std::make_unique<PointerPolicy::Hold>(policy));
        break;
      case Step::Op::Release:
        // The hold taken last ends first, as nested handlers return.
        holds.pop_back();
        break;
    }
  }
  // The text is put together while leftover holds still exist, so whatever their end sets off
  // cannot appear in it. The case with two holds and one release relies on this to show that the
  // move is still waiting.
  std::string text;
  for (const std::string& entry : host.Log()) {
    text += (text.empty() ? "" : ", ") + entry;
  }
  return text;
}

TEST(PointerPolicy, DecidesArrivalsAndPresses) {
  // In the first case the finger at (25, 25) enters N, which jumps to (200, 0) under the mouse at
  // (225, 25); that enter sends N home to (0, 0), where the finger enters it anew and it goes off
  // to (100, 140). That makes three enters and a spent press, and the release shares the press's
  // fate. In the third case N shifts by one pixel and still covers the finger's place or the
  // mouse's, yet the move alone spends the press.
  const std::vector<PolicyCase> cases = {
      {"a finger's press enters N, which jumps under the still mouse, whose enter sends it back under "
       "the finger: the return is a new arrival and the press is spent",
       {kNUnderStill, kNHome, kNFree},
       {MoveTo(kMouse, kMouseKind, kStill), Down(kFinger, kTouch, kOnN, kN), Up(kFinger, kTouch, kOnN)},
       "enter N, enter N, enter N, down spent, up spent"},
      {"the same with a pen standing still instead of the mouse",
       {kNUnderStill, kNHome, kNFree},
       {MoveTo(kPen, PointerKind::Pen, kStill), Down(kFinger, kTouch, kOnN, kN), Up(kFinger, kTouch, kOnN)},
       "enter N, enter N, enter N, down spent, up spent"},
      {"a press whose control moved but is still under it is spent",
       {{1, 0}},
       {Down(kMouse, kMouseKind, kOnN, kN), Up(kMouse, kMouseKind, kOnN)},
       "enter N, down spent, up spent"},
      {"a press at a place never moved to enters first, and goes on where nothing moves",
       {},
       {Down(kMouse, kMouseKind, kOnY, kY), Up(kMouse, kMouseKind, kOnY)},
       "enter Y, down goes on, up goes on"},
      {"a press the toolkit gave to another control is spent",
       {},
       {MoveTo(kMouse, kMouseKind, kOnY), Down(kMouse, kMouseKind, kOnY, kN), Up(kMouse, kMouseKind, kOnY)},
       "enter Y, down spent, up spent"},
      {"after a spent press and its release the next press goes on",
       {kNFree},
       {Down(kMouse, kMouseKind, kOnN, kN), Up(kMouse, kMouseKind, kOnN), MoveTo(kMouse, kMouseKind, kOnY),
        Down(kMouse, kMouseKind, kOnY, kY), Up(kMouse, kMouseKind, kOnY)},
       "enter N, down spent, up spent, enter Y, down goes on, up goes on"},
      {"a finger that lifts is nowhere: N brought to where it lifted is not entered",
       {},
       {Down(kFinger, kTouch, kStill, kNone), Up(kFinger, kTouch, kStill), Place(kN, kNUnderStill)},
       "down goes on, up goes on"},
      {"a mouse that releases stays: N brought to where it released is entered",
       {},
       {Down(kMouse, kMouseKind, kStill, kNone), Up(kMouse, kMouseKind, kStill), Place(kN, kNUnderStill)},
       "down goes on, up goes on, enter N"},
      {"a pointer that left is forgotten",
       {},
       {MoveTo(kMouse, kMouseKind, kStill), Leave(kMouse), Place(kN, kNUnderStill)},
       ""},
      {"a control moved under two still pointers is entered by each",
       {},
       {MoveTo(kMouse, kMouseKind, kStill), MoveTo(kPen, PointerKind::Pen, {230, 30}),
        Place(kN, kNUnderStill)},
       "enter N, enter N"},
      {"a move while a handler runs within another waits for the outer one",
       {},
       {MoveTo(kMouse, kMouseKind, kStill), HoldOn(), HoldOn(), Place(kN, kNUnderStill), LetGo()},
       ""},
      {"a move while a handler runs is entered once the handler has returned",
       {},
       {MoveTo(kMouse, kMouseKind, kStill), HoldOn(), HoldOn(), Place(kN, kNUnderStill), LetGo(), LetGo()},
       "enter N"},
      {"a control that leaves a pointer and comes back while a handler runs arrives anew",
       {},
       {MoveTo(kMouse, kMouseKind, kOnN), HoldOn(), Place(kN, kNFree), Place(kN, kNHome), LetGo()},
       "enter N, enter N"},
  };
  for (const PolicyCase& c : cases) {
    // A mismatch is recorded without stopping, so one run shows the outcome of every case.
    EXPECT_EQ(Play(c), c.expected) << c.what;
  }
}

}  // namespace
