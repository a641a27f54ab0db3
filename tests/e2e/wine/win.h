// <windows.h> as the automation client uses it, with the settings the build
// gives (gui_windows_api).
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// UTF-16 to UTF-8 for printing.
std::string Utf8(const std::wstring& wide);

}  // namespace e2e
