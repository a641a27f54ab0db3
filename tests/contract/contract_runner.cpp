// The contract's checks, in terms any back end's native side can answer.
#include "contract_runner.h"

#include <array>
#include <cstddef>
#include <vector>

#include "gui/layout/placement.h"
#include "gui/layout/scaling.h"

namespace contract {

namespace {

// Where the pointer waits for a button to come to it: nothing lies there
// in the stored layout.
constexpr Point kWaitingPointer{300, 180};
// ButtonC's place that puts it under kWaitingPointer.
constexpr Point kUnderWaitingPointer{260, 160};
// Where a parked ButtonP goes when it is brought into view.
constexpr Point kUnparkedP{20, 160};
// Where the parked label comes into view, clear of every button.
constexpr Point kUnparkedLabel{180, 150};
// A second place for ButtonC that nothing covers.
constexpr Point kOtherC{20, 150};
// Where ButtonP goes to lie under ButtonC's uncovered middle.
constexpr Point kPUnderC{200, 115};
// Where ButtonC jumps to from its place and back: clear of the other
// buttons and of its own other place.
constexpr Point kJumpedC{190, 50};
// An even number, so that after the opening move and these twenty ButtonC ends at kJumpedC and not
// at home.
constexpr int kStraightMoves = 20;

std::string Named(const std::string& name) { return name.empty() ? "no button" : name; }

}  // namespace

// A text longer than the opening bracket already holds an event and needs a comma. No events give
// "[]", which the checks compare against literally.
std::string Join(const std::vector<std::string>& events) {
  std::string text = "[";
  for (const std::string& event : events) {
    text += (text.size() > 1 ? ", " : "") + event;
  }
  return text + "]";
}

// Turns stored units into the back end's own. Each call asks for the text scale anew, and every
// point or rectangle handed to or compared with the view must pass through here exactly once.
gui::Bounds ContractRun::Native(const gui::Bounds& b) const {
  return gui::WindowScale(backend_.TextScale()).ToNative(b);
}

Point ContractRun::Native(Point p) const {
  const gui::WindowScale scale(backend_.TextScale());
  return {scale.ToNative(p.x), scale.ToNative(p.y)};
}

// Returns null when the view cannot find the window, after recording the failed check itself, so
// callers just return. A window that appears adds no check. The counter makes each caption unique,
// so Attach cannot pick up a window from an earlier check.
std::unique_ptr<ContractForm> ContractRun::Open(std::string_view what, gui::WindowPosition position,
                                                gui::FormBorderStyle border) {
  const std::string caption = "contract " + std::to_string(++opened_) + " " + std::string(what);
  auto form = std::make_unique<ContractForm>(caption, position, border);
  form->CreateHandle(backend_, *this);
  form->Show();
  if (!view_.Attach(caption)) {
    report_.Check(false, std::string(what) + ": the window appears on the screen");
    return nullptr;
  }
  view_.Settle();
  return form;
}

// The stored place without a border, for checks that are about the controls and not about where
// the window goes.
std::unique_ptr<ContractForm> ContractRun::OpenDesigned(std::string_view what) {
  return Open(what, gui::WindowPosition::Designed, gui::FormBorderStyle::None);
}

// Takes stored units and scales them itself. The match is exact, with no tolerance for rounding,
// and a control the view cannot find fails as "nowhere".
void ContractRun::CheckRect(std::string_view name, const gui::Bounds& expected, const std::string& what) {
  const auto rect = view_.ControlRect(name);
  const gui::Bounds native = Native(expected);
  report_.Check(rect && *rect == native, what + ": " + std::string(name) + " natively at " +
                                             (rect ? Describe(*rect) : "nowhere") + ", expected " +
                                             Describe(native));
}

void ContractRun::Placement(const PlacementCase& placement) {
  const auto form = Open(placement.name, placement.position, placement.border);
  if (!form) {
    return;
  }
  const gui::ScreenGeometry screen = backend_.Screen();
  const gui::Bounds stored = Native(kStoredWindow);
  // Only the size is scaled; the stored left and top go in as they are. At a scale of one and a
  // half the window asks for 480 by 300, still from 37,45.
  const gui::Bounds expected =
      gui::PlaceWindow({kStoredWindow.left, kStoredWindow.top, stored.width, stored.height},
                       placement.position, placement.border, screen);
  // The layer's own idea of the place and the native one are checked apart, so a failure tells
  // which of the two went astray.
  report_.Check(form->Left == expected.left && form->Top == expected.top,
                placement.name + ": the layer keeps the place it decided");
  const auto native = view_.WindowPlace();
  report_.Check(native && *native == expected,
                placement.name + ": window natively at " + (native ? Describe(*native) : "nowhere") +
                    ", expected " + Describe(expected) + " on the work area " + Describe(screen.work_area));
  // Never shown before it was placed: it came on the screen where it is.
  const auto first = view_.FirstShownPlace();
  report_.Check(first && *first == expected, placement.name + ": window first shown natively at " +
                                                 (first ? Describe(*first) : "no place seen") +
                                                 ", expected " + Describe(expected));
  // The frame the back end reported, which the layer centred with, is the
  // one the window has.
  if (const auto outer = view_.OuterRect(); outer && native) {
    const gui::Margins frame = placement.border == gui::FormBorderStyle::None ? gui::Margins{} : screen.frame;
    // The place pairs the outer top left corner with the client size, so the frame widens the
    // rectangle but does not shift it. A 320 by 200 client with margins of 8 left, right and below
    // and 31 above gives 336 by 239.
    const gui::Bounds framed{native->left, native->top, native->width + frame.left + frame.right,
                             native->height + frame.top + frame.bottom};
    report_.Check(*outer == framed, placement.name + ": outer window natively " + Describe(*outer) +
                                        ", expected the reported frame around the client area " +
                                        Describe(framed));
  }
}

void ContractRun::Geometry() {
  const auto form = OpenDesigned("geometry");
  if (!form) {
    return;
  }
  // Parked controls are checked as well: being out of view must not change the place they natively
  // have.
  for (const ControlDef& def : Controls()) {
    CheckRect(def.name, def.bounds, "stored geometry");
  }
}

// Goes to the rest point first, so that the arrival counts as a new enter even if the pointer was
// already on the control. The log is cleared only after that has settled, and it is left filled
// for a caller that goes on to press.
std::string ContractRun::EventsOfPointerTo(ContractForm& form, Point at) {
  view_.PointerTo(Native(kRest));
  view_.Settle();
  form.ClearEvents();
  view_.PointerTo(Native(at));
  view_.Settle();
  return Join(form.Events());
}

void ContractRun::Stacking() {
  const auto form = OpenDesigned("stacking");
  if (!form) {
    return;
  }
  // Buttons in creation order, the first on top; a label below them all.
  const std::vector<std::string> order = view_.StackingOrder();
  std::vector<std::string> buttons;
  bool label_above_a_button = false;
  for (const std::string& name : order) {
    if (name.starts_with("Label")) {
      // A label counts as above a button until all four buttons have been seen. In the order
      // ButtonA, LabelL, ButtonB it is met with one button collected, which sets the flag.
      label_above_a_button = label_above_a_button || buttons.size() < 4;
    } else if (name.starts_with("Button")) {
      buttons.push_back(name);
    }
  }
  // Comparing the joined names tests order and number together, so a missing or repeated button
  // fails too.
  report_.Check(Join(buttons) == "[ButtonA, ButtonB, ButtonC, ButtonP]" && !label_above_a_button,
                "native stacking, topmost first: " + Join(order));
  for (const StackCase& stack : StackCases()) {
    const std::string hit = view_.ButtonAt(Native(stack.at));
    report_.Check(hit == stack.button, std::string(stack.what) + ": hit test at " + Describe(stack.at) +
                                           " gives " + Named(hit) + ", expected " + Named(stack.button));
    // Labels carry the same enter sink as buttons, so an enter that reached one would show up here
    // in place of "[]".
    const std::string expected = stack.button[0] == '\0' ? "[]" : "[enter " + std::string(stack.button) + "]";
    const std::string events = EventsOfPointerTo(*form, stack.at);
    report_.Check(events == expected, std::string(stack.what) + ": the pointer coming to " +
                                          Describe(stack.at) + " reports " + events + ", expected " +
                                          expected);
  }
}

// Sets the focus through the layer, then reads it natively before and after the key. The start is
// a check of its own, so a Tab that lands wrong can be told from a focus that never took.
void ContractRun::CheckTab(ContractForm& form, const TabCase& tab) {
  const std::string key = tab.backwards ? "Shift+Tab" : "Tab";
  form.Get(tab.from).SetFocus();
  view_.Settle();
  const std::string before = view_.Focused();
  report_.Check(before == tab.from,
                "the layer focuses " + std::string(tab.from) + ": natively on " + Named(before));
  view_.Tab(tab.backwards);
  view_.Settle();
  const std::string after = view_.Focused();
  // There may be no active control. The native focus and the layer's must both name the target;
  // one of them alone is a failure.
  const gui::TControl* active = form.ActiveControl();
  report_.Check(after == tab.to && active != nullptr && active->Name == tab.to,
                key + " from " + tab.from + ": native focus on " + Named(after) + ", the layer's on " +
                    (active != nullptr ? active->Name : "none") + ", expected " + tab.to);
}

void ContractRun::TabChain() {
  const auto form = OpenDesigned("tab chain");
  if (!form) {
    return;
  }
  // Each case sets its own starting focus, so one window serves them all and their order does not
  // matter.
  for (const TabCase& tab : TabCases()) {
    CheckTab(*form, tab);
  }
}

void ContractRun::EnterThenClick() {
  const auto form = OpenDesigned("enter then click");
  if (!form) {
    return;
  }
  const std::string entered = EventsOfPointerTo(*form, FreePointOf("ButtonC"));
  // The log is not cleared between the move and the press, so the full list also proves that the
  // press does not report a second enter.
  view_.Press();
  view_.Settle();
  const std::string events = Join(form->Events());
  report_.Check(
      events == "[enter ButtonC, click ButtonC]",
      "enter, then press on ButtonC: reports " + events + " (after the move alone " + entered + ")");
}

// The pointer stays still and the button comes to it. The layer must report the enter from the
// button's move alone, and the press after it must add only a click.
void ContractRun::PressWithoutEnter() {
  const auto form = OpenDesigned("press without enter");
  if (!form) {
    return;
  }
  view_.PointerTo(Native(kWaitingPointer));
  view_.Settle();
  // The second round shows that leaving was noticed: if the layer still took ButtonC as entered,
  // its return under the pointer would report nothing.
  for (const char* round : {"first", "again after leaving"}) {
    // Clearing at the start of the round also drops whatever the button's way home reported in the
    // round before.
    form->ClearEvents();
    form->MoveTo("ButtonC", kUnderWaitingPointer);
    view_.Settle();
    const std::string moved = Join(form->Events());
    report_.Check(moved == "[enter ButtonC]", std::string("ButtonC come under a still pointer, ") + round +
                                                  ": reports " + moved + ", expected [enter ButtonC]");
    view_.Press();
    view_.Settle();
    const std::string events = Join(form->Events());
    report_.Check(events == "[enter ButtonC, click ButtonC]",
                  std::string("press on ButtonC come under a still pointer, ") + round + ": reports " +
                      events + ", expected [enter ButtonC, click ButtonC]");
    form->MoveTo("ButtonC", {Control("ButtonC").bounds.left, Control("ButtonC").bounds.top});
    view_.Settle();
  }
}

void ContractRun::PressWhereEnterMovesAway() {
  const auto form = OpenDesigned("enter moves away");
  if (!form) {
    return;
  }
  const gui::Bounds home = Control("ButtonC").bounds;
  view_.PointerTo(Native(kWaitingPointer));
  view_.Settle();
  form->ClearEvents();
  // Set before the move, because the enter it must answer comes from that very move. The route has
  // one place, home, so the button is gone again by the time of the press.
  form->DodgeOnEnter("ButtonC", {home.left, home.top});
  form->MoveTo("ButtonC", kUnderWaitingPointer);
  view_.Settle();
  view_.Press();
  view_.Settle();
  const std::string events = Join(form->Events());
  report_.Check(events == "[enter ButtonC]", "press on ButtonC whose enter moves it away: reports " + events +
                                                 ", expected [enter ButtonC]");
  CheckRect("ButtonC", home, "moved away by its enter");
}

// ButtonP waits under the middle of ButtonC. The tap enters ButtonC, which jumps to kOtherC and
// uncovers ButtonP beneath the finger. ButtonP is then entered in turn, but the tap began on
// another button and must click neither.
void ContractRun::TapWhereEnterMovesAway() {
  const auto form = OpenDesigned("tap where enter moves away");
  if (!form) {
    return;
  }
  const Point on_c = FreePointOf("ButtonC");
  view_.PointerTo(Native(kRest));
  view_.Settle();
  form->MoveTo("ButtonP", kPUnderC);
  form->DodgeOnEnter("ButtonC", kOtherC);
  // ButtonP's move has to settle before the log is cleared, or anything it reports would be
  // counted with the tap.
  view_.Settle();
  form->ClearEvents();
  if (!view_.Tap(Native(on_c))) {
    // A platform without touch records a passed check, so the skipped case still appears in the
    // report.
    report_.Check(true, "tap where enter moves away: no touch on this platform");
    return;
  }
  view_.Settle();
  const std::string events = Join(form->Events());
  report_.Check(events == "[enter ButtonC, enter ButtonP]",
                "a tap on ButtonC that jumps away over ButtonP reports " + events +
                    ", expected [enter ButtonC, enter ButtonP] and no click");
}

void ContractRun::TapWhileJumpsComeBack() {
  const auto form = OpenDesigned("tap while jumps come back");
  if (!form) {
    return;
  }
  const gui::Bounds home = Control("ButtonC").bounds;
  view_.PointerTo(Native(kWaitingPointer));
  view_.Settle();
  // The finger's enter sends ButtonC under the resting mouse, the mouse's enter sends it home
  // under the finger, and the third enter sends it to kOtherC, where neither pointer is. The chain
  // ends there because nothing enters it again.
  form->DodgeOnEnter("ButtonC", {kUnderWaitingPointer, {home.left, home.top}, kOtherC});
  form->ClearEvents();
  // A pen that hovers onto ButtonC before it comes down makes the same
  // chain where there is no finger.
  const Point on_c = Native(FreePointOf("ButtonC"));
  // The pen is tried only if there is no touch; the two are never both used in one run.
  if (!view_.Tap(on_c) && !view_.PenTap(on_c)) {
    report_.Check(true, "tap while jumps come back: neither touch nor a pen on this platform");
    return;
  }
  view_.Settle();
  const std::string events = Join(form->Events());
  report_.Check(
      events == "[enter ButtonC, enter ButtonC, enter ButtonC]",
      "a tap on ButtonC sent under the still mouse and back: reports " + events +
          ", expected three enters (the finger or pen, the mouse, the finger or pen again) and no click");
  // The final place proves that all three steps of the route were taken, and in their order.
  CheckRect("ButtonC", {kOtherC.x, kOtherC.y, home.width, home.height},
            "sent on by the finger's new arrival");
}

// A lifted finger leaves no pointer behind, while a mouse stays where its button was released. The
// same move of ButtonC to the same point must therefore report nothing in the first case and an
// enter in the second.
void ContractRun::ReleaseOfFingerAndMouse() {
  const auto form = OpenDesigned("release of finger and mouse");
  if (!form) {
    return;
  }
  const gui::Bounds home = Control("ButtonC").bounds;
  view_.PointerTo(Native(kRest));
  view_.Settle();
  form->ClearEvents();
  // Without touch the first half is left out and records nothing; the mouse half runs either way.
  if (view_.Tap(Native(kWaitingPointer))) {
    view_.Settle();
    form->MoveTo("ButtonC", kUnderWaitingPointer);
    view_.Settle();
    const std::string events = Join(form->Events());
    report_.Check(events == "[]",
                  "ButtonC brought to where a finger lifted: reports " + events + ", expected []");
    // ButtonC has to leave the point again, or the mouse would arrive on it and the later move
    // would bring nothing new.
    form->MoveTo("ButtonC", {home.left, home.top});
    view_.Settle();
  }
  view_.PointerTo(Native(kWaitingPointer));
  view_.Press();
  view_.Settle();
  form->ClearEvents();
  form->MoveTo("ButtonC", kUnderWaitingPointer);
  view_.Settle();
  const std::string events = Join(form->Events());
  report_.Check(events == "[enter ButtonC]", "ButtonC brought under the mouse after its release: reports " +
                                                 events + ", expected [enter ButtonC]");
}

void ContractRun::MoveThatChangesNothing() {
  const auto form = OpenDesigned("move that changes nothing");
  if (!form) {
    return;
  }
  gui::TControl& c = form->Get("ButtonC");
  const gui::Bounds home = c.BoundsRect();
  // The back end's count is a running total, so only differences from this reading mean anything.
  const int before = backend_.ControlMoves("ButtonC");
  c.Left = home.left;
  c.Top = home.top;
  c.Width = home.width;
  c.Height = home.height;
  // Goes over left and top once more by the form's own way of moving a control, so that path is
  // covered too.
  form->MoveTo("ButtonC", {home.left, home.top});
  view_.Settle();
  const int unchanged = backend_.ControlMoves("ButtonC") - before;
  report_.Check(unchanged == 0,
                "ButtonC set to where it is: " + std::to_string(unchanged) + " native moves, expected 0");
  CheckRect("ButtonC", home, "set to where it is");
  c.Left = home.left + 5;
  view_.Settle();
  // Still counted from the first reading. A needless native move above would therefore make this
  // check fail as well, with 2 in place of 1.
  const int moved = backend_.ControlMoves("ButtonC") - before;
  report_.Check(moved == 1,
                "ButtonC moved 5 to the right: " + std::to_string(moved) + " native moves, expected 1");
  CheckRect("ButtonC", {home.left + 5, home.top, home.width, home.height}, "moved 5 to the right");
}

// Follows ButtonC out of view and back, then brings ButtonP in from its parked place. While
// parked, a button must be out of the pointer's reach but keep its place in the tab chain.
void ContractRun::ParkAndUnpark() {
  const auto form = OpenDesigned("park and unpark");
  if (!form) {
    return;
  }
  const gui::Bounds home = Control("ButtonC").bounds;
  const Point on_c = FreePointOf("ButtonC");

  form->MoveTo("ButtonC", {home.left, kParkedTop});
  view_.Settle();
  const auto parked = view_.ControlRect("ButtonC");
  // Any place at or past the client height counts as below it; both sides are in native units, so
  // the test holds at every text scale.
  report_.Check(
      parked && parked->top >= Native(kStoredWindow).height,
      "parked ButtonC natively at " + (parked ? Describe(*parked) : "nowhere") + ", below the client area");
  report_.Check(view_.ButtonAt(Native(on_c)).empty(),
                "parked ButtonC: hit test at its old place gives no button");
  const std::string parked_events = EventsOfPointerTo(*form, on_c);
  report_.Check(parked_events == "[]",
                "parked ButtonC: the pointer at its old place reports " + parked_events);
  // ButtonC is approached from both sides. The tab chain runs ButtonB, ButtonC, ButtonA, ButtonP,
  // which is not the order of creation.
  CheckTab(*form, {"ButtonB", false, "ButtonC"});
  CheckTab(*form, {"ButtonA", true, "ButtonC"});

  form->MoveTo("ButtonC", {home.left, home.top});
  view_.Settle();
  CheckRect("ButtonC", home, "unparked");
  const std::string hit = view_.ButtonAt(Native(on_c));
  report_.Check(hit == "ButtonC", "unparked ButtonC: hit test gives " + Named(hit));
  const std::string back_events = EventsOfPointerTo(*form, on_c);
  report_.Check(back_events == "[enter ButtonC]", "unparked ButtonC: the pointer reports " + back_events);
  CheckTab(*form, {"ButtonB", false, "ButtonC"});

  const gui::Bounds p = Control("ButtonP").bounds;
  form->MoveTo("ButtonP", kUnparkedP);
  view_.Settle();
  CheckRect("ButtonP", {kUnparkedP.x, kUnparkedP.y, p.width, p.height}, "ButtonP brought into view");
  // The middle of the button at its new place, worked out in stored units and scaled only when it
  // is handed to the view.
  const Point on_p{kUnparkedP.x + p.width / 2, kUnparkedP.y + p.height / 2};
  const std::string p_hit = view_.ButtonAt(Native(on_p));
  report_.Check(p_hit == "ButtonP", "ButtonP in view: hit test gives " + Named(p_hit));
  const std::string p_events = EventsOfPointerTo(*form, on_p);
  report_.Check(p_events == "[enter ButtonP]", "ButtonP in view: the pointer reports " + p_events);
  CheckTab(*form, {"ButtonA", false, "ButtonP"});
}

// The view may be unable to answer. That fails whichever state was expected, so an unreadable
// control never passes as one that is hidden.
void ContractRun::CheckExposed(std::string_view name, bool expected, const std::string& what) {
  const auto exposed = view_.Exposed(name);
  const char* is = !exposed ? "cannot be read" : *exposed ? "in its view" : "kept from its view";
  report_.Check(exposed && *exposed == expected, what + ": to a screen reader " + std::string(name) + " " +
                                                     is + ", expected " +
                                                     (expected ? "in its view" : "kept from its view"));
}

// Takes native units, unlike CheckRect, because the caller may pass a rectangle it read from the
// view. Where the platform cannot tell, a passed check is recorded; where it can, a change that
// went unannounced fails.
void ContractRun::CheckExposureChangedAt(std::string_view name, const gui::Bounds& expected,
                                         const std::string& what) {
  if (!view_.TellsPlaceAtExposureChange()) {
    report_.Check(true, what + ": " + std::string(name) +
                            "'s place when a screen reader was told: not told on this platform");
    return;
  }
  const auto at = view_.PlaceAtExposureChange(name);
  report_.Check(at && *at == expected,
                what + ": " + std::string(name) +
                    (at ? " lay natively at " + Describe(*at) + " when a screen reader was told"
                        : " changed with no word to a screen reader") +
                    ", expected at " + Describe(expected));
}

void ContractRun::ReaderSeesWhatIsInView() {
  const auto form = OpenDesigned("reader sees what is in view");
  if (!form) {
    return;
  }
  // Every object is taken before anything moves, and kept.
  for (const ControlDef& def : Controls()) {
    // Told by the stored place alone: a top of 200 or more lies below the client area, so
    // kParkedTop is well past it.
    const bool parked = def.bounds.top >= kStoredWindow.height;
    CheckExposed(def.name, def.kind == gui::ControlKind::Button || !parked,
                 parked ? "parked at the start" : "in view at the start");
  }
  struct Move {
    const char* what;
    const char* name;
    Point to;
    bool exposed;
  };
  const gui::Bounds label = Control("LabelL").bounds;
  const gui::Bounds parked = Control("LabelP").bounds;
  const gui::Bounds button = Control("ButtonP").bounds;
  // Tab still takes the focus to a parked button, and a reader must say
  // what has it.
  const std::array moves{
      Move{"parked", "LabelL", {label.left, kParkedTop}, false},
      Move{"back in view", "LabelL", {label.left, label.top}, true},
      Move{"brought into view", "LabelP", kUnparkedLabel, true},
      Move{"parked again", "LabelP", {parked.left, parked.top}, false},
      Move{"brought into view", "ButtonP", kUnparkedP, true},
      Move{"parked again", "ButtonP", {button.left, button.top}, true},
  };
  for (const Move& move : moves) {
    // Read before the move, since a label that is leaving must be announced at the place it is
    // about to lose.
    const auto from = view_.ControlRect(move.name);
    form->MoveTo(move.name, move.to);
    view_.Settle();
    CheckExposed(move.name, move.exposed, move.what);
    // A label is told of while it lies in view: where it was before it
    // left, where it is once it came.
    if (from && Control(move.name).kind == gui::ControlKind::Label) {
      const gui::Bounds& size = Control(move.name).bounds;
      // LabelP coming into view is expected at 180,150 with its own size. When it is parked again
      // the rectangle read before the move, that same place, is expected. The one read from the
      // view is native already and is not scaled again.
      const gui::Bounds seen =
          move.exposed ? Native(gui::Bounds{move.to.x, move.to.y, size.width, size.height}) : *from;
      CheckExposureChangedAt(move.name, seen, std::string(move.what) + ", told in view");
    }
  }
}

void ContractRun::StartupFailureMessage() {
  const std::string message =
      "Form resource TContractForm not found. For resourceless forms CreateNew constructor must be used. "
      "See the global variable RequireDerivedFormResource.";
  // The call is handed over unexecuted, so the view can raise the message itself and read it while
  // it is up. No contract window is needed for this.
  const auto shown = view_.ReadMessage([&] { backend_.ShowError("Error", message); });
  report_.Check(shown.has_value(), "the start-up failure's message is shown");
  if (shown) {
    report_.Check(shown->title == "Error", "the message's title reads \"" + shown->title + "\"");
    // The whole text is compared, so a message cut short or broken into other lines fails.
    report_.Check(shown->text == message, shown->text == message ? "the message reads: " + message
                                                                 : "the message reads \"" + shown->text +
                                                                       "\", expected \"" + message + "\"");
  }
}

// The pointer goes straight from one place of ButtonC to the other, without the stop at the rest
// point that the other checks make. Each arrival must count as a new enter although the last
// control entered was the same button.
void ContractRun::StraightMovesAfterJumps() {
  const auto form = OpenDesigned("straight moves after jumps");
  if (!form) {
    return;
  }
  const gui::Bounds home = Control("ButtonC").bounds;
  const std::array<Point, 2> places{Point{home.left, home.top}, kJumpedC};
  view_.PointerTo(Native(kRest));
  view_.Settle();
  // The first move comes from outside; each one after it from the place
  // the button has just left.
  for (int move = 0; move <= kStraightMoves; ++move) {
    // Move 0 finds ButtonC at home and sends it to 190,50; move 1 finds it there and sends it
    // home, and so on by turns.
    const Point here = places.at(static_cast<std::size_t>(move % 2));
    const Point next = places.at(static_cast<std::size_t>((move + 1) % 2));
    form->ClearEvents();
    // Setting the route anew on each move replaces the old one, so the single place in it is the
    // one the next move will aim at.
    form->DodgeOnEnter("ButtonC", next);
    const Point onto{here.x + home.width / 2, here.y + home.height / 2};
    view_.PointerTo(Native(onto));
    view_.Settle();
    const std::string events = Join(form->Events());
    const auto rect = view_.ControlRect("ButtonC");
    const gui::Bounds jumped_to = Native(gui::Bounds{next.x, next.y, home.width, home.height});
    const bool jumped = events == "[enter ButtonC]" && rect && *rect == jumped_to;
    const std::string what = move == 0 ? std::string("the move onto ButtonC from outside")
                                       : "straight move " + std::to_string(move) + " of " +
                                             std::to_string(kStraightMoves) + " onto ButtonC";
    report_.Check(jumped, what + " at " + Describe(onto) + ": reports " + events + ", ButtonC natively at " +
                              (rect ? Describe(*rect) : "nowhere") + ", expected [enter ButtonC] and " +
                              Describe(jumped_to));
    if (!jumped) {
      // Every later move counts on the button lying where this one sent it, so going on would only
      // repeat the same failure.
      break;
    }
  }
  // After a full run the pointer rests at the middle of home while ButtonC lies at kJumpedC. The
  // press must find nothing: a click here would mean the layer still held the button as being
  // under the pointer.
  form->StopDodging();
  form->ClearEvents();
  view_.Press();
  view_.Settle();
  const std::string pressed = Join(form->Events());
  report_.Check(pressed == "[]",
                "a press where ButtonC was after the last jump: reports " + pressed + ", expected []");
}

}  // namespace contract
