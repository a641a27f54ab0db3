// The web back end: the program's resources, its loop handed to the browser.
#include "gui/backends/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "gui/backends/web/web_dom.h"
#include "gui/backends/web/web_events.h"
#include "gui/backends/web/web_window.h"
#include "gui/platform.h"

namespace gui {

std::unique_ptr<Backend> PlatformBackend() { return std::make_unique<web::WebBackend>(); }

// The console's error stream, as the page shows standard error.
void PlatformWriteError(std::string_view line) { survey_dom_error(line.data(), line.size()); }

// The page's console already says whose line it is; the page's program
// has no name of its own there.
std::string_view PlatformProgramName() { return {}; }

// performance.now(): the page's own clock.
std::uint32_t PlatformTickCount() {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now()));
}

namespace web {

std::unique_ptr<WindowDriver> WebBackend::CreateWindow(const WindowSpec& params, WindowSink& sink) {
  return std::make_unique<WebWindow>(params, sink);
}

void WebBackend::Run() {
  if (QuitRequested()) {
    std::exit(EXIT_SUCCESS);
  }
  // What the visitor did before the program was live is handled first.
  // Then main returns, the runtime stays (nothing calls exit for it, see
  // web_pre.js), and the page's events drive the program from here on.
  survey_dom_live();
}

void WebBackend::Quit() { RequestQuit(); }

void WebBackend::ShowError(std::string_view title, std::string_view message) {
  survey_dom_show_error(title.data(), title.size(), message.data(), message.size());
}

}  // namespace web
}  // namespace gui
