// What the simulated person does, as facts for the window's sink.
#include "simulated_user.h"

#include <stdexcept>
#include <string>

namespace gui::headless {

// Turns moves, presses, keys and close requests into calls on the main window's sink, and on a
// button's sink for focus and click. While the main window is missing or hidden they reach no
// sink. A press goes in a fixed order: hit test, pointer down, focus, pointer up, click, and the
// sink's answers to down and up decide whether the button is clicked. PressPointer uses the
// position MovePointer stored last; a tap brings its own and leaves that one alone.
HeadlessWindow* SimulatedUser::Shown() const {
  HeadlessWindow* window = backend_.MainWindow();
  return window != nullptr && window->Visible() ? window : nullptr;
}

void SimulatedUser::MovePointer(std::int32_t x, std::int32_t y) {
  x_ = x;
  y_ = y;
  MoveOther({kMouse, PointerKind::Mouse, {x, y}});
}

void SimulatedUser::MoveOther(const PointerReport& pointer) {
  HeadlessWindow* window = Shown();
  if (window == nullptr) {
    return;
  }
  // Only the size counts here, since the point is in client coordinates: at width 200, x = 199 is
  // inside and x = 200 has left.
  const Bounds& client = window->GetBounds();
  const Point at = pointer.at;
  if (at.x < 0 || at.y < 0 || at.x >= client.width || at.y >= client.height) {
    window->Sink().NativePointerLeave(pointer.id);
  } else {
    window->Sink().NativePointerMove(pointer);
  }
}

void SimulatedUser::MovePointerOnto(std::string_view name) {
  const HeadlessControl& target = backend_.Find(name);
  const Bounds& b = target.GetBounds();
  const HeadlessWindow& window = backend_.Main();
  // Scan for the first point of the control that no other control covers.
  for (std::int32_t y = b.top + b.height / 2; y < b.top + b.height; ++y) {
    // Each row is tried from the middle to the right, then back to the left edge: with left 10 and
    // width 20, x runs 20 to 29, then 20 down to 10.
    for (std::int32_t x = b.left + b.width / 2; x < b.left + b.width; ++x) {
      if (window.ButtonAt(x, y) == &target) {
        MovePointer(x, y);
        return;
      }
    }
    for (std::int32_t x = b.left + b.width / 2; x >= b.left; --x) {
      if (window.ButtonAt(x, y) == &target) {
        MovePointer(x, y);
        return;
      }
    }
  }
  throw std::logic_error("control " + std::string(name) + " is covered");
}

void SimulatedUser::Press(const PointerReport& pointer) {
  HeadlessWindow* window = Shown();
  if (window == nullptr) {
    return;
  }
  // Picked before the sink hears of the press, because handling it may move the controls.
  HeadlessControl* target = window->ButtonAt(pointer.at.x, pointer.at.y);
  const bool goes_on =
      window->Sink().NativePointerDown(pointer, target != nullptr ? &target->Sink() : nullptr);
  if (goes_on && target != nullptr) {
    // A press focuses a button natively, as toolkits do.
    window->Focus(target);
    target->Sink().NativeFocused();
  }
  // Reported even when the press was spent, so each down is followed by its up.
  const bool released = window->Sink().NativePointerUp(pointer);
  // A finger belongs to the button it came down on, as toolkits capture it;
  // a mouse button clicks only what is still under it.
  const bool captured = pointer.kind == PointerKind::Touch;
  if (goes_on && released && target != nullptr &&
      (captured || window->ButtonAt(pointer.at.x, pointer.at.y) == target)) {
    // Recorded before the click is delivered, so the name is already listed while the click is
    // handled.
    clicks_.push_back(target->Name());
    target->Sink().NativeClick();
  }
}

void SimulatedUser::PressPointer() { Press({kMouse, PointerKind::Mouse, {x_, y_}}); }

void SimulatedUser::Tap(std::int32_t x, std::int32_t y) { Press({kFinger, PointerKind::Touch, {x, y}}); }

void SimulatedUser::PressKey(Key key) {
  HeadlessWindow* window = Shown();
  if (window == nullptr) {
    return;
  }
  switch (key) {
    case Key::Tab:
    case Key::ShiftTab:
      window->Sink().NativeTab(key == Key::ShiftTab);
      return;
    case Key::Space:
    case Key::Enter:
      // A key clicks the focused button without a hit test and adds nothing to the pointer's
      // clicks.
      if (HeadlessControl* focused = window->Focused();
          focused != nullptr && focused->Kind() == ControlKind::Button) {
        focused->Sink().NativeClick();
      }
      return;
  }
}

void SimulatedUser::RequestClose() {
  if (HeadlessWindow* window = Shown()) {
    window->Sink().NativeCloseRequest();
  }
}

}  // namespace gui::headless
