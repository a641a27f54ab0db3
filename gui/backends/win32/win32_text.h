// UTF-8 to the UTF-16 the wide Win32 calls take.
#pragma once

#include <string>
#include <string_view>

namespace gui::win32 {

// Ill-formed sequences become U+FFFD rather than failing.
[[nodiscard]] std::wstring Widen(std::string_view utf8);

}  // namespace gui::win32
