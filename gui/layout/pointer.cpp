// The pointer policy. Every decision is taken against the controls as they
// are now, so an event the system queued before a control moved is judged
// at the control's new place: a stale enter cannot happen.
#include "gui/layout/pointer.h"

#include <algorithm>

namespace gui {

namespace {

// An enter handler that keeps moving its control under the pointer would
// otherwise hold the thread for ever; one that moves it away leaves in one
// round.
constexpr int kMaxRounds = 1000;

bool Holds(const Bounds& b, Point p) {
  return p.x >= b.left && p.x - b.left < b.width && p.y >= b.top && p.y - b.top < b.height;
}

}  // namespace

int HitTest(const std::vector<PointerTarget>& targets, Extent client, Point at) {
  if (!Holds({0, 0, client.width, client.height}, at)) {
    return -1;
  }
  int top = -1;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const PointerTarget& target = targets[i];
    if (target.takes_pointer && Holds(target.bounds, at) &&
        (top < 0 || target.rank > targets[static_cast<std::size_t>(top)].rank)) {
      top = static_cast<int>(i);
    }
  }
  return top;
}

PointerPolicy::Pointer& PointerPolicy::Track(const PointerReport& report) {
  auto it =
      std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == report.id; });
  if (it == pointers_.end()) {
    pointers_.push_back({report.id, report.kind, report.at});
    return pointers_.back();
  }
  it->kind = report.kind;
  it->at = report.at;
  return *it;
}

void PointerPolicy::Move(const PointerReport& pointer) {
  Track(pointer);
  Settle();
}

void PointerPolicy::Leave(std::int32_t pointer_id) {
  std::erase_if(pointers_, [&](const Pointer& p) { return p.id == pointer_id; });
}

// A press on a control the pointer had not entered enters it first. The
// press goes on only to a control that is still under it after that, that
// did not move at all meanwhile (it may have jumped away and back), and
// only if it is the one the toolkit gave it to; otherwise it is spent, up to
// and with its release.
bool PointerPolicy::Down(const PointerReport& pointer, int target) {
  Track(pointer);
  const int before = host_.ControlAt(pointer.at);
  pressed_ = target;
  pressed_moved_ = false;
  Settle();
  const bool moved = pressed_moved_;
  pressed_ = -1;
  const int after = host_.ControlAt(pointer.at);
  const bool goes_on = !moved && before == after && after == target;
  Track(pointer).spent = !goes_on;
  return goes_on;
}

bool PointerPolicy::Up(const PointerReport& pointer) {
  bool goes_on = true;
  if (auto it = std::find_if(pointers_.begin(), pointers_.end(),
                             [&](const Pointer& p) { return p.id == pointer.id; });
      it != pointers_.end()) {
    goes_on = !it->spent;
    it->spent = false;
  }
  // A finger that lifts is nowhere any more; a mouse stays where it is.
  if (pointer.kind == PointerKind::Touch) {
    Leave(pointer.id);
  } else {
    Move(pointer);
  }
  return goes_on;
}

void PointerPolicy::ControlMoved(int control) {
  if (control == pressed_) {
    pressed_moved_ = true;
  }
  for (Pointer& pointer : pointers_) {
    if (pointer.on >= 0 && host_.ControlAt(pointer.at) != pointer.on) {
      pointer.on = -1;
    }
  }
  if (depth_ > 0) {
    dirty_ = true;
    return;
  }
  Settle();
}

void PointerPolicy::Settle() {
  ++depth_;
  for (int round = 0; round < kMaxRounds; ++round) {
    dirty_ = false;
    bool arrived = false;
    for (Pointer& pointer : pointers_) {
      const int under = host_.ControlAt(pointer.at);
      if (under == pointer.on) {
        continue;
      }
      pointer.on = under;
      if (under >= 0) {
        // Its handler may have moved anything: look at every pointer again.
        host_.Entered(under);
        arrived = true;
        break;
      }
    }
    if (!arrived) {
      break;
    }
  }
  dirty_ = false;
  --depth_;
}

}  // namespace gui
