// Routes the page's events to the layer: the DOM half knows windows and
// controls by handle, and calls the two entry points defined here.
#pragma once

#include <cstdint>

#include "gui/backend.h"

namespace gui::web {

// Must match the numbers in web_dom.js.
enum class ControlEvent : std::int32_t { Enter = 0, Click = 1, Focused = 2 };

[[nodiscard]] std::int32_t AddWindow(WindowSink& sink);
void RemoveWindow(std::int32_t handle);
[[nodiscard]] std::int32_t AddControl(ControlSink& sink);
void RemoveControl(std::int32_t handle);

// The program ends once the event being handled returns (at once when none
// is).
void RequestQuit();
[[nodiscard]] bool QuitRequested();

}  // namespace gui::web

extern "C" {
void survey_web_control_event(std::int32_t handle, std::int32_t event);
void survey_web_window_tab(std::int32_t handle, std::int32_t backwards);
}
