// UTF-8 to UTF-16 through the system's converter.
#include "gui/backends/win32/win32_text.h"

#include <limits>

#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

// Converts in two passes: the first call only asks how many UTF-16 units are needed, the second
// fills a string of exactly that size. Empty input returns early because the converter rejects a
// zero length.
std::wstring Widen(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return {};
  }
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (needed <= 0) {
    return {};
  }
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

}  // namespace gui::win32
