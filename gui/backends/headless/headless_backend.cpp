// The in-memory back end's drivers and its scripted event loop.
#include "gui/backends/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

namespace gui {
std::unique_ptr<Backend> MakeBackend() { return std::make_unique<headless::Backend>(); }
}  // namespace gui

namespace gui::headless {

// --- Control ---

Control::Control(Window& window, ControlKind kind, std::string_view name, ControlSink& sink)
    : window_(&window), kind_(kind), name_(name), sink_(&sink) {}

void Control::SetBounds(const Bounds& bounds) {
  bounds_ = bounds;
  window_->Owner().RecordMove(name_, bounds);
}

void Control::SetFocus() { window_->Focus(this); }

bool Control::InView() const {
  const Bounds& client = window_->GetBounds();
  return bounds_.left < client.width && bounds_.top < client.height && bounds_.left + bounds_.width > 0 &&
         bounds_.top + bounds_.height > 0;
}

bool Control::Contains(std::int32_t x, std::int32_t y) const {
  return x >= bounds_.left && x < bounds_.left + bounds_.width && y >= bounds_.top &&
         y < bounds_.top + bounds_.height;
}

// --- Window ---

Window::Window(Backend& backend, const WindowSpec& params, WindowSink& sink)
    : backend_(&backend), params_(params), sink_(&sink), bounds_(params.bounds) {}

Window::~Window() { backend_->Forget(this); }

// Controls are owned by the layer; the window keeps them in creation order
// and forgets each when the layer drops it.
namespace {
class OwnedControl final : public ControlDriver {
 public:
  OwnedControl(Window& window, std::unique_ptr<Control> control)
      : window_(&window), control_(std::move(control)) {}
  ~OwnedControl() override { window_->Forget(control_.get()); }
  OwnedControl(const OwnedControl&) = delete;
  OwnedControl& operator=(const OwnedControl&) = delete;
  OwnedControl(OwnedControl&&) = delete;
  OwnedControl& operator=(OwnedControl&&) = delete;

  void SetBounds(const Bounds& bounds) override { control_->SetBounds(bounds); }
  void SetText(std::string_view utf8) override { control_->SetText(utf8); }
  void SetFont(const FontSpec& font) override { control_->SetFont(font); }
  void SetFocus() override { control_->SetFocus(); }

  [[nodiscard]] Control* Inner() const { return control_.get(); }

 private:
  Window* window_;
  std::unique_ptr<Control> control_;
};
}  // namespace

std::unique_ptr<ControlDriver> Window::CreateControl(ControlKind kind, std::string_view name,
                                                     ControlSink& sink) {
  backend_->Record("CreateControl " + std::string(name));
  auto control = std::make_unique<Control>(*this, kind, name, sink);
  controls_.push_back(control.get());
  return std::make_unique<OwnedControl>(*this, std::move(control));
}

void Window::SetTabOrder(std::span<ControlDriver* const> order) {
  tab_order_.clear();
  for (ControlDriver* driver : order) {
    tab_order_.push_back(static_cast<OwnedControl*>(driver)->Inner());
  }
}

void Window::Show() {
  backend_->Record("Show");
  if (params_.position == WindowPosition::ScreenCenter || params_.position == WindowPosition::DesktopCenter) {
    bounds_.left = (backend_->ScreenWidth() - bounds_.width) / 2;
    bounds_.top = (backend_->ScreenHeight() - bounds_.height) / 2;
  }
  visible_ = true;
  if (focused_ == nullptr && !tab_order_.empty()) {
    focused_ = tab_order_.front();
  }
}

Control* Window::ButtonAt(std::int32_t x, std::int32_t y) const {
  // Children are clipped to the client area: a parked button cannot be hit.
  if (x < 0 || y < 0 || x >= bounds_.width || y >= bounds_.height) {
    return nullptr;
  }
  for (Control* control : controls_) {
    if (control->Kind() == ControlKind::Button && control->Contains(x, y)) {
      return control;
    }
  }
  return nullptr;
}

void Window::Forget(Control* control) {
  std::erase(controls_, control);
  std::erase(tab_order_, control);
  if (focused_ == control) {
    focused_ = nullptr;
  }
  backend_->Forget(nullptr);
}

// --- Backend ---

Backend::Backend() = default;
Backend::~Backend() = default;

void Backend::Initialize() {
  Record("Initialize");
  initialized_ = true;
}

std::unique_ptr<WindowDriver> Backend::CreateWindow(const WindowSpec& params, WindowSink& sink) {
  Record("CreateWindow");
  auto window = std::make_unique<Window>(*this, params, sink);
  windows_.push_back(window.get());
  return window;
}

void Backend::Run() {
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

void Backend::Quit() {
  Record("Quit");
  quit_ = true;
}

void Backend::ShowError(std::string_view title, std::string_view message) {
  errors_.push_back(std::string(title) + ": " + std::string(message));
}

Window& Backend::Main() const {
  if (windows_.empty()) {
    throw std::logic_error("no window has been created");
  }
  return *windows_.front();
}

Control& Backend::Find(std::string_view name) const {
  for (Window* window : windows_) {
    for (Control* control : window->Controls()) {
      if (control->Name() == name) {
        return *control;
      }
    }
  }
  throw std::out_of_range("no control named " + std::string(name));
}

void Backend::RecordMove(const std::string& name, const Bounds& bounds) { moves_.emplace_back(name, bounds); }

void Backend::Forget(Window* window) {
  if (window != nullptr) {
    std::erase(windows_, window);
  }
  // A dropped control may have been under the pointer.
  hovered_ = nullptr;
}

void Backend::MovePointer(std::int32_t x, std::int32_t y) {
  pointer_x_ = x;
  pointer_y_ = y;
  UpdateHover();
}

void Backend::MovePointerOnto(std::string_view name) {
  const Control& target = Find(name);
  const Bounds& b = target.GetBounds();
  Window* window = MainWindow();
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

void Backend::UpdateHover() {
  Window* window = MainWindow();
  if (window == nullptr || !window->Visible()) {
    hovered_ = nullptr;
    return;
  }
  // An enter handler may move the button; re-check until the pointer rests.
  for (int settle = 0; settle < 1000; ++settle) {
    Control* under = window->ButtonAt(pointer_x_, pointer_y_);
    if (under == hovered_) {
      return;
    }
    hovered_ = under;
    if (under != nullptr) {
      under->Sink().NativeMouseEnter();
    }
  }
}

void Backend::PressPointer() {
  Window* window = MainWindow();
  if (window == nullptr || !window->Visible()) {
    return;
  }
  Control* under = window->ButtonAt(pointer_x_, pointer_y_);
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
  window->Focus(under);
  under->Sink().NativeClick();
  UpdateHover();
}

void Backend::PressKey(Key key) {
  Window* window = MainWindow();
  if (window == nullptr || !window->Visible()) {
    return;
  }
  const auto& order = window->TabOrder();
  switch (key) {
    case Key::Tab:
    case Key::ShiftTab: {
      if (order.empty()) {
        return;
      }
      const auto it = std::ranges::find(order, window->Focused());
      const auto count = static_cast<std::ptrdiff_t>(order.size());
      std::ptrdiff_t index = it == order.end() ? -1 : it - order.begin();
      index = key == Key::Tab ? (index + 1) % count : (index <= 0 ? count - 1 : index - 1);
      window->Focus(order[static_cast<std::size_t>(index)]);
      return;
    }
    case Key::Space:
    case Key::Enter:
      if (Control* focused = window->Focused();
          focused != nullptr && focused->Kind() == ControlKind::Button) {
        focused->Sink().NativeClick();
        UpdateHover();
      }
      return;
  }
}

void Backend::RequestClose() {
  if (Window* window = MainWindow(); window != nullptr && window->Visible()) {
    window->Sink().NativeCloseRequest();
  }
}

}  // namespace gui::headless
