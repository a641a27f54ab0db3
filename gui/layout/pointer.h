// Which control each pointer is on, worked out from the places the platform
// reports, and when that makes an arrival: the one place where entering,
// pressing, stale events and spent taps are decided, for every back end.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/backend.h"
#include "gui/non_copyable.h"

namespace gui {

// What the policy asks of the window it works for. Controls are known by
// their index in the window; -1 is none.
class PointerHost {
 public:
  // The control that takes the pointer at a client point: the top-ranked
  // one whose bounds hold it, inside the client area.
  [[nodiscard]] virtual int ControlAt(Point at) const = 0;
  // The pointer arrived on the control. Its handler may move controls.
  virtual void Entered(int control) = 0;

 protected:
  ~PointerHost() = default;
};

// A control as the pointer finds it, in the back end's pixels.
struct PointerTarget {
  Bounds bounds;
  std::int32_t rank = 0;
  bool takes_pointer = false;
};

// The index of the top-ranked target that takes the pointer at `at`, or -1;
// nothing outside the client area (0,0 .. client) can be hit.
[[nodiscard]] int HitTest(const std::vector<PointerTarget>& targets, Extent client, Point at);

class PointerPolicy {
 public:
  explicit PointerPolicy(PointerHost& host) : host_(host) {}

  void Move(const PointerReport& pointer);
  void Leave(std::int32_t pointer_id);
  // `target` is the control the toolkit gave the press to (-1: none).
  [[nodiscard]] bool Down(const PointerReport& pointer, int target);
  [[nodiscard]] bool Up(const PointerReport& pointer);
  // Every pointer is gone (the window was hidden).
  void Forget() { pointers_.clear(); }

  // A control moved: each pointer is looked for again where it was last
  // seen, so one that came under a still pointer is entered. Within an
  // event (see Hold) the arrivals wait until the event's handler has
  // returned; a pointer the move took its control from is off it at once,
  // so that a control that leaves and comes back arrives anew.
  void ControlMoved(int control);

  // Holds back the arrivals that moves cause while an event is being
  // handled: a handler runs to its end before the next one starts.
  class Hold : private NonCopyable {
   public:
    explicit Hold(PointerPolicy& policy) : policy_(policy) { ++policy_.depth_; }
    ~Hold() {
      if (--policy_.depth_ == 0 && policy_.dirty_) {
        policy_.Settle();
      }
    }

   private:
    PointerPolicy& policy_;
  };

 private:
  struct Pointer {
    std::int32_t id = 0;
    PointerKind kind = PointerKind::Mouse;
    Point at;
    int on = -1;
    // The press was dropped; so is its release.
    bool spent = false;
  };

  Pointer& Track(const PointerReport& report);
  // Arrivals until every pointer rests: an enter may move its control onto
  // another pointer, or another control under this one.
  void Settle();

  PointerHost& host_;
  std::vector<Pointer> pointers_;
  int depth_ = 0;
  bool dirty_ = false;
  // The control a press is being judged for, and whether it moved while
  // the handlers its press set off ran.
  int pressed_ = -1;
  bool pressed_moved_ = false;
};

}  // namespace gui
