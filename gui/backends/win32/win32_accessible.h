// What a screen reader is given for a label: the system's own accessible
// object for it, which also says it is off screen whenever it lies out of
// view. The system would call a STATIC out of view visible and
// focusable, at its place outside the window.
#pragma once

#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

// Whether the control behind a window handle lies out of view now.
using OutOfView = bool (*)(HWND hwnd);

// The answer to WM_GETOBJECT for the client object of `hwnd`, which reports
// STATE_SYSTEM_OFFSCREEN for as long as `out_of_view` says so; 0 where none
// can be made, and the system answers itself.
[[nodiscard]] LRESULT OffscreenClientObject(HWND hwnd, WPARAM wparam, OutOfView out_of_view);

}  // namespace gui::win32
