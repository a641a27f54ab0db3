// The in-memory back end's scripted event loop.
#include "gui/backends/headless/headless_backend.h"

#include <chrono>
#include <stdexcept>

#include "gui/platform.h"

namespace gui {
// Supplies the platform entry points with an in-memory back end whose loop runs actions a test has
// posted. CreateWindow gives the window to the caller and keeps a bare pointer to it in windows_;
// the window's destructor takes that pointer out again through Forget, so the back end must
// outlive its windows. Windows and controls write into the shared logs, while Main and Find reach
// the objects still alive.
std::unique_ptr<Backend> PlatformBackend() { return std::make_unique<headless::HeadlessBackend>(); }

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days of the clock's
// running.
std::uint32_t PlatformTickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The program it stands in for, by its target's name, on every system the
// tests run on.
std::string_view PlatformProgramName() { return "survey"; }
}  // namespace gui

namespace gui::headless {

HeadlessBackend::HeadlessBackend() { ScreenSize(1920, 1080); }
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Initialize() { Record("Initialize"); }

std::unique_ptr<WindowDriver> HeadlessBackend::CreateWindow(const WindowSpec& params, WindowSink& sink) {
  Record("CreateWindow");
  auto window = std::make_unique<HeadlessWindow>(*this, params, sink);
  windows_.push_back(window.get());
  return window;
}

void HeadlessBackend::Run() {
  Record("Run");
  // Cleared on entry, so a Quit made before Run does not stop it; actions left behind by a Quit
  // stay queued for the next Run.
  quit_ = false;
  while (!quit_ && !queue_.empty()) {
    // Taken off the queue before it runs, so an action that calls Run itself does not meet itself
    // at the front again.
    auto action = std::move(queue_.front());
    queue_.pop_front();
    action();
  }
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

// Searches windows, then their controls, in creation order; with duplicate names the earliest
// window's match wins.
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

}  // namespace gui::headless
