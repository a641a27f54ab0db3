// The in-memory window.
#include "gui/backends/headless/headless_window.h"

#include <algorithm>
#include <string>

#include "gui/backends/headless/headless_backend.h"

namespace gui::headless {

// Keeps a window's state in memory and passes measuring, screen and logging requests to the back
// end it points to. CreateControl hands the control to the caller and lists a bare pointer in
// creation order, which ButtonAt searches for hits. Forget drops a control from that list, and the
// destructor drops the window from the back end's.
HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, const WindowSpec& params, WindowSink& sink)
    : backend_(&backend), params_(params), sink_(&sink), bounds_(params.bounds) {}

HeadlessWindow::~HeadlessWindow() { backend_->Forget(*this); }

std::unique_ptr<ControlDriver> HeadlessWindow::CreateControl(const ControlSpec& params, ControlSink& sink) {
  backend_->Record("CreateControl " + params.name);
  auto control = std::make_unique<HeadlessControl>(*this, params, sink);
  controls_.push_back(control.get());
  return control;
}

Extent HeadlessWindow::MeasureText(std::string_view utf8, const FontSpec& font) {
  return backend_->Measure(utf8, font);
}

CellPerEm HeadlessWindow::FaceCellPerEm(const FontSpec& /*font*/) { return backend_->FaceCellPerEm(); }

ScreenGeometry HeadlessWindow::Screen() { return backend_->Geometry(); }

void HeadlessWindow::Show() {
  backend_->Record("Show");
  visible_ = true;
  // Set once, so hiding, moving and showing again leaves the first place on record.
  if (!first_shown_) {
    first_shown_ = bounds_;
  }
}

HeadlessControl* HeadlessWindow::ButtonAt(std::int32_t x, std::int32_t y) const {
  // Children are clipped to the client area: a button out of view cannot be
  // hit.
  if (x < 0 || y < 0 || x >= bounds_.width || y >= bounds_.height) {
    return nullptr;
  }
  HeadlessControl* top = nullptr;
  for (HeadlessControl* control : controls_) {
    // The comparison is strict, so of two overlapping buttons with equal rank the one created
    // first is kept; ranks 3, 5, 5 give the second.
    if (control->Kind() == ControlKind::Button && control->Contains(x, y) &&
        (top == nullptr || control->Stacking() > top->Stacking())) {
      top = control;
    }
  }
  return top;
}

void HeadlessWindow::Forget(const HeadlessControl& control) {
  std::erase(controls_, &control);
  // Without this, Focused would return a pointer to a destroyed control.
  if (focused_ == &control) {
    focused_ = nullptr;
  }
}

}  // namespace gui::headless
