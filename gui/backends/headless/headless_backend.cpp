// The in-memory back end's scripted event loop and the user it plays.
#include "gui/backends/headless/headless_backend.h"

#include <chrono>
#include <stdexcept>

#include "gui/platform.h"

namespace gui {
std::unique_ptr<Backend> PlatformBackend() { return std::make_unique<headless::HeadlessBackend>(); }

std::uint32_t PlatformTickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
}  // namespace gui

namespace gui::headless {

HeadlessBackend::HeadlessBackend() { ScreenSize(1920, 1080); }
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Initialize() {
  Record("Initialize");
  initialized_ = true;
}

std::unique_ptr<WindowDriver> HeadlessBackend::CreateWindow(const WindowSpec& params, WindowSink& sink) {
  Record("CreateWindow");
  auto window = std::make_unique<HeadlessWindow>(*this, params, sink);
  windows_.push_back(window.get());
  return window;
}

void HeadlessBackend::Run() {
  Record("Run");
  running_ = true;
  quit_ = false;
  while (!quit_ && !queue_.empty()) {
    auto action = std::move(queue_.front());
    queue_.pop_front();
    action();
  }
  running_ = false;
}

void HeadlessBackend::Quit() {
  Record("Quit");
  quit_ = true;
}

void HeadlessBackend::ShowError(std::string_view title, std::string_view message) {
  errors_.push_back(std::string(title) + ": " + std::string(message));
}

HeadlessWindow& HeadlessBackend::Main() const {
  if (windows_.empty()) {
    throw std::logic_error("no window has been created");
  }
  return *windows_.front();
}

HeadlessControl& HeadlessBackend::Find(std::string_view name) const {
  for (HeadlessWindow* window : windows_) {
    for (HeadlessControl* control : window->Controls()) {
      if (control->Name() == name) {
        return *control;
      }
    }
  }
  throw std::out_of_range("no control named " + std::string(name));
}

void HeadlessBackend::ScreenSize(std::int32_t width, std::int32_t height) {
  const Bounds whole{0, 0, width, height};
  screen_ = ScreenGeometry{whole, whole, whole, {}, true};
}

Extent HeadlessBackend::Measure(std::string_view utf8, const FontSpec& font) const {
  return measure_ ? measure_(utf8, font) : Extent{};
}

void HeadlessBackend::RecordMove(const std::string& name, const Bounds& bounds) {
  moves_.emplace_back(name, bounds);
}

void HeadlessBackend::Forget(const HeadlessWindow& window) { std::erase(windows_, &window); }

void HeadlessBackend::Forget(const HeadlessControl& control) {
  if (hovered_ == &control) {
    hovered_ = nullptr;
  }
}

void HeadlessBackend::Moved(const HeadlessControl& control) {
  if (hovered_ == &control) {
    hovered_ = nullptr;
  }
}

void HeadlessBackend::MovePointer(std::int32_t x, std::int32_t y) {
  pointer_x_ = x;
  pointer_y_ = y;
  UpdateHover();
}

void HeadlessBackend::MovePointerOnto(std::string_view name) {
  const HeadlessControl& target = Find(name);
  const Bounds& b = target.GetBounds();
  HeadlessWindow* window = MainWindow();
  // Scan for the first point of the control that no other control covers.
  for (std::int32_t y = b.top + b.height / 2; y < b.top + b.height; ++y) {
    for (std::int32_t x = b.left + b.width / 2; x < b.left + b.width; ++x) {
      if (window->ButtonAt(x, y) == &target) {
        MovePointer(x, y);
        return;
      }
    }
    for (std::int32_t x = b.left + b.width / 2; x >= b.left; --x) {
      if (window->ButtonAt(x, y) == &target) {
        MovePointer(x, y);
        return;
      }
    }
  }
  throw std::logic_error("control " + std::string(name) + " is covered");
}

void HeadlessBackend::UpdateHover() {
  HeadlessWindow* window = MainWindow();
  if (window == nullptr || !window->Visible()) {
    hovered_ = nullptr;
    return;
  }
  // An enter handler may move the button; re-check until the pointer rests.
  for (int settle = 0; settle < 1000; ++settle) {
    HeadlessControl* under = window->ButtonAt(pointer_x_, pointer_y_);
    if (under == hovered_) {
      return;
    }
    hovered_ = under;
    if (under != nullptr) {
      under->Sink().NativeMouseEnter();
    }
  }
}

void HeadlessBackend::PressPointer() {
  HeadlessWindow* window = MainWindow();
  if (window == nullptr || !window->Visible()) {
    return;
  }
  HeadlessControl* under = window->ButtonAt(pointer_x_, pointer_y_);
  if (under == nullptr) {
    return;
  }
  if (under != hovered_) {
    hovered_ = under;
    under->Sink().NativeMouseEnter();
    UpdateHover();
    if (window->ButtonAt(pointer_x_, pointer_y_) != under) {
      return;
    }
  }
  // A press focuses a button natively, as toolkits do.
  window->Focus(under);
  under->Sink().NativeFocused();
  under->Sink().NativeClick();
  UpdateHover();
}

void HeadlessBackend::PressKey(Key key) {
  HeadlessWindow* window = MainWindow();
  if (window == nullptr || !window->Visible()) {
    return;
  }
  switch (key) {
    case Key::Tab:
    case Key::ShiftTab:
      window->Sink().NativeTab(key == Key::ShiftTab);
      return;
    case Key::Space:
    case Key::Enter:
      if (HeadlessControl* focused = window->Focused();
          focused != nullptr && focused->Kind() == ControlKind::Button) {
        focused->Sink().NativeClick();
        UpdateHover();
      }
      return;
  }
}

void HeadlessBackend::RequestClose() {
  if (HeadlessWindow* window = MainWindow(); window != nullptr && window->Visible()) {
    window->Sink().NativeCloseRequest();
  }
}

}  // namespace gui::headless
