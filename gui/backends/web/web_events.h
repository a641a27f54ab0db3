// Routes the page's events to the layer: the DOM half knows windows and
// controls by handle, and reports each kind of event through an entry point
// of its own, defined here.
#pragma once

#include <cstdint>

#include "gui/backend.h"

namespace gui::web {

[[nodiscard]] std::int32_t AddWindow(WindowSink& sink);
void RemoveWindow(std::int32_t handle);
[[nodiscard]] std::int32_t AddControl(ControlSink& sink);
void RemoveControl(std::int32_t handle);

// The program ends once the event being handled returns (at once when none
// is).
void RequestQuit();
[[nodiscard]] bool QuitRequested();

}  // namespace gui::web

// A pointer comes as its id, whether it is a finger or a pen (neither: the
// mouse) and its place in the window's client coordinates. A control handle
// of -1 is none.
extern "C" {
void survey_web_pointer_move(std::int32_t window, std::int32_t id, std::int32_t touch, std::int32_t pen,
                             std::int32_t x, std::int32_t y);
void survey_web_pointer_leave(std::int32_t window, std::int32_t id);
// Whether the press may go on (1) or must be dropped (0).
std::int32_t survey_web_pointer_down(std::int32_t window, std::int32_t id, std::int32_t touch,
                                     std::int32_t pen, std::int32_t x, std::int32_t y, std::int32_t control);
// Whether the release may activate what it would (1) or nothing (0).
std::int32_t survey_web_pointer_up(std::int32_t window, std::int32_t id, std::int32_t touch, std::int32_t pen,
                                   std::int32_t x, std::int32_t y);
void survey_web_screen_changed(std::int32_t window);
void survey_web_tab(std::int32_t window, std::int32_t backwards);
void survey_web_click(std::int32_t control);
void survey_web_focused(std::int32_t control);
}
