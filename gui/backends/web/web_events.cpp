// The page's events, from handle to sink, and the program's end after the
// handler that asked for it has returned.
#include "gui/backends/web/web_events.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <vector>

namespace gui::web {

namespace {

// Handles index this, windows and controls alike; a removed sink leaves a
// hole, so a late event for it finds nothing.
struct Sinks {
  WindowSink* window = nullptr;
  ControlSink* control = nullptr;
};
// A handle is an index into this vector. Slots are emptied but never erased or reused, so a late
// event cannot reach a sink that was added after its own was removed.
std::vector<Sinks> g_sinks;
bool g_quit = false;

// The first sink gets handle 0, the next 1; -1 is never handed out, which leaves it free to mean
// none.
std::int32_t Add(Sinks sinks) {
  g_sinks.push_back(sinks);
  return static_cast<std::int32_t>(g_sinks.size() - 1);
}

// Returns a copy, so a handler that adds windows or controls, and so makes the vector reallocate,
// leaves the caller's pointers intact. A handle outside the vector, -1 included, gives two null
// sinks.
Sinks Find(std::int32_t handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= g_sinks.size()) {
    return {};
  }
  return g_sinks[static_cast<std::size_t>(handle)];
}

// Emptying a slot twice does no harm, but at() throws for a handle that was never given out; Find,
// in contrast, accepts any number.
void Remove(std::int32_t handle) { g_sinks.at(static_cast<std::size_t>(handle)) = {}; }

WindowSink* WindowOf(std::int32_t handle) { return Find(handle).window; }

ControlSink* ControlOf(std::int32_t handle) { return Find(handle).control; }

// Each entry point calls this last, after the sink has returned. std::exit does not come back, so
// a press or release whose handler asked for the end never gets as far as its return value.
void EndIfQuitting() {
  if (g_quit) {
    std::exit(EXIT_SUCCESS);
  }
}

// Touch is tested before pen, so a report with both flags set counts as a finger; with both 0 it
// is the mouse.
PointerReport Report(std::int32_t id, std::int32_t touch, std::int32_t pen, std::int32_t x, std::int32_t y) {
  PointerKind kind = PointerKind::Mouse;
  if (touch != 0) {
    kind = PointerKind::Touch;
  } else if (pen != 0) {
    kind = PointerKind::Pen;
  }
  return {id, kind, {x, y}};
}

}  // namespace

// The control half stays null, so this handle passed where a control is expected finds nothing.
std::int32_t AddWindow(WindowSink& sink) { return Add({&sink, nullptr}); }

void RemoveWindow(std::int32_t handle) { Remove(handle); }

std::int32_t AddControl(ControlSink& sink) { return Add({nullptr, &sink}); }

void RemoveControl(std::int32_t handle) { Remove(handle); }

// Only sets the flag, so the handler that calls it still runs to its end; EndIfQuitting acts on
// it.
void RequestQuit() { g_quit = true; }

bool QuitRequested() { return g_quit; }

}  // namespace gui::web

extern "C" {

using gui::web::ControlOf;
using gui::web::EndIfQuitting;
using gui::web::Report;
using gui::web::WindowOf;

EMSCRIPTEN_KEEPALIVE void survey_web_pointer_move(std::int32_t window, std::int32_t id, std::int32_t touch,
                                                  std::int32_t pen, std::int32_t x, std::int32_t y) {
  // The sink is not touched again after its call, since the handler may have removed the window.
  // The quit check stands outside the if and so runs for a vanished window too.
  if (gui::WindowSink* sink = WindowOf(window)) {
    sink->NativePointerMove(Report(id, touch, pen, x, y));
  }
  EndIfQuitting();
}

EMSCRIPTEN_KEEPALIVE void survey_web_pointer_leave(std::int32_t window, std::int32_t id) {
  if (gui::WindowSink* sink = WindowOf(window)) {
    sink->NativePointerLeave(id);
  }
  EndIfQuitting();
}

// A press or release in a window that is gone goes on: nothing can come of it.
EMSCRIPTEN_KEEPALIVE std::int32_t survey_web_pointer_down(std::int32_t window, std::int32_t id,
                                                          std::int32_t touch, std::int32_t pen,
                                                          std::int32_t x, std::int32_t y,
                                                          std::int32_t control) {
  bool goes_on = true;
  if (gui::WindowSink* sink = WindowOf(window)) {
    // With control -1, or one already removed, ControlOf gives null and the window gets the press
    // without a control.
    goes_on = sink->NativePointerDown(Report(id, touch, pen, x, y), ControlOf(control));
  }
  EndIfQuitting();
  return goes_on ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE std::int32_t survey_web_pointer_up(std::int32_t window, std::int32_t id,
                                                        std::int32_t touch, std::int32_t pen, std::int32_t x,
                                                        std::int32_t y) {
  bool goes_on = true;
  if (gui::WindowSink* sink = WindowOf(window)) {
    goes_on = sink->NativePointerUp(Report(id, touch, pen, x, y));
  }
  EndIfQuitting();
  return goes_on ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void survey_web_screen_changed(std::int32_t window) {
  if (gui::WindowSink* sink = WindowOf(window)) {
    sink->NativeScreenChanged();
  }
  EndIfQuitting();
}

EMSCRIPTEN_KEEPALIVE void survey_web_tab(std::int32_t window, std::int32_t backwards) {
  if (gui::WindowSink* sink = WindowOf(window)) {
    sink->NativeTab(backwards != 0);
  }
  EndIfQuitting();
}

EMSCRIPTEN_KEEPALIVE void survey_web_click(std::int32_t control) {
  if (gui::ControlSink* sink = ControlOf(control)) {
    sink->NativeClick();
  }
  EndIfQuitting();
}

EMSCRIPTEN_KEEPALIVE void survey_web_focused(std::int32_t control) {
  if (gui::ControlSink* sink = ControlOf(control)) {
    sink->NativeFocused();
  }
  EndIfQuitting();
}

}  // extern "C"
