// The DOM functions of web_dom.js, as the C++ half calls them. Strings go as
// pointer and length (UTF-8); windows and controls as the handles that
// web_events hands out.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// A window drawn ahead of the program by the same name is taken over. Its
// element and the live region beside it as web_shape.h writes them.
void survey_dom_window_create(std::int32_t window, const char* name, std::size_t name_length,
                              const char* shape, std::size_t shape_length, const char* announcer,
                              std::size_t announcer_length);
void survey_dom_window_destroy(std::int32_t window);
// Left and top in CSS pixels of the viewport; the size before any zoom.
void survey_dom_window_set_bounds(std::int32_t window, std::int32_t left, std::int32_t top,
                                  std::int32_t width, std::int32_t height);
void survey_dom_window_set_zoom(std::int32_t window, double zoom);
void survey_dom_window_set_caption(std::int32_t window, const char* text, std::size_t length);
// Also starts reporting the viewport's changes of size.
void survey_dom_window_show(std::int32_t window);
void survey_dom_window_hide(std::int32_t window);
// The viewport in CSS pixels.
void survey_dom_viewport(std::int32_t* width, std::int32_t* height);

// The element of that shape and name in a window drawn ahead is taken over;
// its text goes in an element of the text's shape.
void survey_dom_control_create(std::int32_t control, std::int32_t window, std::int32_t stacking,
                               const char* shape, std::size_t shape_length, const char* text,
                               std::size_t text_length);
void survey_dom_control_destroy(std::int32_t control);
void survey_dom_control_set_bounds(std::int32_t control, std::int32_t left, std::int32_t top,
                                   std::int32_t width, std::int32_t height);
void survey_dom_control_set_text(std::int32_t control, const char* text, std::size_t length);
void survey_dom_control_set_font(std::int32_t control, const char* family, std::size_t length,
                                 std::int32_t size, std::int32_t squeeze);
void survey_dom_control_focus(std::int32_t control);
// A label out of view (0) is hidden from assistive technology; back in view
// (1), it is shown again and announced once.
void survey_dom_control_set_in_view(std::int32_t control, std::int32_t in_view);

void survey_dom_measure_text(const char* text, std::size_t length, const char* family,
                             std::size_t family_length, std::int32_t size, std::int32_t* width,
                             std::int32_t* height);
// One line on the console's error stream.
void survey_dom_error(const char* text, std::size_t length);
// The program is live: it is handed what the visitor did before.
void survey_dom_live();
void survey_dom_show_error(const char* title, std::size_t title_length, const char* message,
                           std::size_t message_length);
}
