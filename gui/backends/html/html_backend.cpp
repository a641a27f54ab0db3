// Keeps the windows it is given and writes those shown into the page.
#include "gui/backends/html/html_backend.h"

#include <algorithm>

#include "gui/backends/html/html_window.h"

namespace gui::html {

// Keeps plain pointers to windows that the caller owns, and joins the markup or the style rules of
// those shown into one string. A window leaves the list through Forget when it is destroyed, so
// Markup and Style must be called while the windows are still alive.
HtmlBackend::HtmlBackend(std::map<std::string, std::string, std::less<>> resources)
    : resources_(std::move(resources)) {}

HtmlBackend::~HtmlBackend() = default;

std::unique_ptr<WindowDriver> HtmlBackend::CreateWindow(const WindowSpec& params, WindowSink& /*sink*/) {
  auto window = std::make_unique<HtmlWindow>(*this, params);
  windows_.push_back(window.get());
  return window;
}

std::optional<std::string_view> HtmlBackend::FindResource(std::string_view name) const {
  if (const auto it = resources_.find(name); it != resources_.end()) {
    // The view points into resources_, so it must not be used after the backend is gone.
    return it->second;
  }
  return std::nullopt;
}

std::string HtmlBackend::Written(void (HtmlWindow::*part)(std::string&) const) const {
  std::string out;
  for (const HtmlWindow* window : windows_) {
    // Visibility is read at the time of writing: a window shown and then hidden is left out.
    if (window->Shown()) {
      (window->*part)(out);
    }
  }
  return out;
}

std::string HtmlBackend::Markup() const { return Written(&HtmlWindow::WriteMarkup); }

std::string HtmlBackend::Style() const { return Written(&HtmlWindow::WriteStyle); }

void HtmlBackend::Forget(const HtmlWindow& window) { std::erase(windows_, &window); }

}  // namespace gui::html
