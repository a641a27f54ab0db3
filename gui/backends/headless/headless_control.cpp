// The in-memory control.
#include "gui/backends/headless/headless_control.h"

#include <utility>

#include "gui/backends/headless/headless_backend.h"
#include "gui/backends/headless/headless_window.h"

namespace gui::headless {

// Keeps a control's state in its ControlSpec and reports moves and view changes to the backend,
// which it reaches through the window. Focus is the window's to hold. The destructor calls into
// the window, so the window must outlive its controls.
HeadlessControl::HeadlessControl(HeadlessWindow& window, ControlSpec params, ControlSink& sink)
    : window_(&window), params_(std::move(params)), sink_(&sink) {}

HeadlessControl::~HeadlessControl() { window_->Forget(*this); }

void HeadlessControl::SetBounds(const Bounds& bounds) {
  params_.bounds = bounds;
  window_->Owner().RecordMove(params_.name, bounds);
}

void HeadlessControl::SetFocus() { window_->Focus(this); }

void HeadlessControl::SetInView(bool in_view) {
  exposed_ = in_view;
  window_->Owner().RecordViewChange({params_.name, in_view, params_.bounds});
}

bool HeadlessControl::InView() const {
  const Bounds& client = window_->GetBounds();
  const Bounds& b = params_.bounds;
  // Touching an edge is not enough: a control with left -50 and width 50 ends at 0 and is out of
  // view.
  return b.left < client.width && b.top < client.height && b.left + b.width > 0 && b.top + b.height > 0;
}

bool HeadlessControl::Contains(std::int32_t x, std::int32_t y) const {
  const Bounds& b = params_.bounds;
  // Right and bottom edges are excluded: left 10 with width 5 takes x from 10 to 14.
  return x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height;
}

}  // namespace gui::headless
