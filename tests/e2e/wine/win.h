// <windows.h> as the automation client uses it.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace e2e {

// UTF-16 to UTF-8 for printing.
std::string Utf8(const std::wstring& wide);

}  // namespace e2e
