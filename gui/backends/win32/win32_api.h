// <windows.h> and the common controls, with the settings the build gives
// (gui_windows_api), and with the macros that would rename our own
// CreateWindow and FindResource removed.
#pragma once

// commctrl.h needs windows.h first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#undef CreateWindow
#undef FindResource
