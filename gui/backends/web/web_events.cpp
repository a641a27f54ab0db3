// The page's events, from handle to sink, and the program's end after the
// handler that asked for it has returned.
#include "gui/backends/web/web_events.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <vector>

namespace gui::web {

namespace {

// Handles index these; a removed sink leaves a hole, so a late event for it
// finds nothing.
std::vector<WindowSink*> g_windows;
std::vector<ControlSink*> g_controls;
bool g_quit = false;

template <class Sink>
std::int32_t Add(std::vector<Sink*>& table, Sink& sink) {
  table.push_back(&sink);
  return static_cast<std::int32_t>(table.size() - 1);
}

template <class Sink>
Sink* Find(const std::vector<Sink*>& table, std::int32_t handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= table.size()) {
    return nullptr;
  }
  return table[static_cast<std::size_t>(handle)];
}

void EndIfQuitting() {
  if (g_quit) {
    std::exit(EXIT_SUCCESS);
  }
}

}  // namespace

std::int32_t AddWindow(WindowSink& sink) { return Add(g_windows, sink); }

void RemoveWindow(std::int32_t handle) { g_windows.at(static_cast<std::size_t>(handle)) = nullptr; }

std::int32_t AddControl(ControlSink& sink) { return Add(g_controls, sink); }

void RemoveControl(std::int32_t handle) { g_controls.at(static_cast<std::size_t>(handle)) = nullptr; }

void RequestQuit() { g_quit = true; }

bool QuitRequested() { return g_quit; }

}  // namespace gui::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void survey_web_control_event(std::int32_t handle, std::int32_t event) {
  using gui::web::ControlEvent;
  if (gui::ControlSink* sink = gui::web::Find(gui::web::g_controls, handle)) {
    switch (static_cast<ControlEvent>(event)) {
      case ControlEvent::Enter:
        sink->NativeMouseEnter();
        break;
      case ControlEvent::Click:
        sink->NativeClick();
        break;
      case ControlEvent::Focused:
        sink->NativeFocused();
        break;
    }
  }
  gui::web::EndIfQuitting();
}

EMSCRIPTEN_KEEPALIVE void survey_web_window_tab(std::int32_t handle, std::int32_t backwards) {
  if (gui::WindowSink* sink = gui::web::Find(gui::web::g_windows, handle)) {
    sink->NativeTab(backwards != 0);
  }
  gui::web::EndIfQuitting();
}

}  // extern "C"
