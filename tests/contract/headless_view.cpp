// Reading the in-memory back end's window.
#include "headless_view.h"

#include <algorithm>
#include <functional>
#include <string>

namespace contract {

// Answers the contract's questions from what the back end has recorded, and passes Tab on to the
// simulated user. No window or control is kept between calls: Attach only checks the main window,
// and later calls look it up again. A missing window or control gives nothing or an empty name,
// but StackingOrder, ButtonAt and Focused take the window from Main() with no check of their own.
bool HeadlessView::Attach(std::string_view caption) {
  const gui::headless::HeadlessWindow* window = backend_.MainWindow();
  return window != nullptr && window->Visible() && window->Params().caption == caption;
}

std::optional<gui::Bounds> HeadlessView::WindowPlace() {
  const gui::headless::HeadlessWindow* window = backend_.MainWindow();
  if (window == nullptr) {
    return std::nullopt;
  }
  return window->GetBounds();
}

const gui::headless::HeadlessControl* HeadlessView::Find(std::string_view name) const {
  if (backend_.MainWindow() == nullptr) {
    return nullptr;
  }
  for (const gui::headless::HeadlessControl* control : backend_.MainWindow()->Controls()) {
    // Names must match exactly; if two controls share one, the first in the window's list wins.
    if (control->Name() == name) {
      return control;
    }
  }
  return nullptr;
}

std::optional<gui::Bounds> HeadlessView::ControlRect(std::string_view name) {
  const gui::headless::HeadlessControl* control = Find(name);
  return control != nullptr ? std::optional(control->GetBounds()) : std::nullopt;
}

std::optional<gui::Bounds> HeadlessView::FirstShownPlace() {
  const gui::headless::HeadlessWindow* window = backend_.MainWindow();
  return window != nullptr ? window->FirstShown() : std::nullopt;
}

std::optional<bool> HeadlessView::Exposed(std::string_view name) {
  const gui::headless::HeadlessControl* control = Find(name);
  return control != nullptr ? std::optional(control->Exposed()) : std::nullopt;
}

std::optional<gui::Bounds> HeadlessView::PlaceAtExposureChange(std::string_view name) {
  const auto& changes = backend_.ViewChanges();
  // Searched from the end of the list: with changes to a, b, a, asking for a gives the third.
  const auto last = std::ranges::find_if(changes.rbegin(), changes.rend(),
                                         [&](const gui::headless::ViewChange& c) { return c.name == name; });
  return last != changes.rend() ? std::optional(last->bounds) : std::nullopt;
}

// By the ranks the controls were created with, as the window hit-tests them.
std::vector<std::string> HeadlessView::StackingOrder() {
  // A copy of the pointers, so that sorting leaves the window's own list in its order.
  std::vector<const gui::headless::HeadlessControl*> controls(backend_.Main().Controls().begin(),
                                                              backend_.Main().Controls().end());
  // Highest rank first: ranks 1, 3, 2 come out as 3, 2, 1. Equal ranks keep the order of
  // Controls().
  std::ranges::stable_sort(controls, std::greater{}, &gui::headless::HeadlessControl::Stacking);
  std::vector<std::string> names;
  for (const gui::headless::HeadlessControl* control : controls) {
    names.push_back(control->Name());
  }
  return names;
}

std::string HeadlessView::ButtonAt(Point client) {
  const gui::headless::HeadlessControl* hit = backend_.Main().ButtonAt(client.x, client.y);
  return hit != nullptr ? hit->Name() : "";
}

std::string HeadlessView::Focused() {
  const gui::headless::HeadlessControl* focused = backend_.Main().Focused();
  return focused != nullptr ? focused->Name() : "";
}

std::optional<ShownMessage> HeadlessView::ReadMessage(const std::function<void()>& show) {
  const std::size_t before = backend_.Errors().size();
  show();
  // Running show must have added exactly one error; none or two give nothing.
  if (backend_.Errors().size() != before + 1) {
    return std::nullopt;
  }
  const std::string& shown = backend_.Errors().back();
  // The first separator splits: "Start: disk: full" gives the title "Start" and the text "disk:
  // full".
  const std::size_t colon = shown.find(": ");
  if (colon == std::string::npos) {
    return std::nullopt;
  }
  return ShownMessage{shown.substr(0, colon), shown.substr(colon + 2)};
}

void HeadlessView::Tab(bool backwards) {
  user_.PressKey(backwards ? gui::headless::Key::ShiftTab : gui::headless::Key::Tab);
}

}  // namespace contract
