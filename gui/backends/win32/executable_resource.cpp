// Stored window descriptions are RCDATA resources of the executable itself.
#include <string>

#include "gui/backends/win32/win32_api.h"
#include "gui/resource.h"

namespace gui {

std::optional<std::string_view> FindResource(std::string_view name) {
  // Resource names are plain ASCII identifiers.
  const std::wstring wide(name.begin(), name.end());
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) {
    return std::nullopt;
  }
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) {
    return std::nullopt;
  }
  return std::string_view(static_cast<const char*>(data), SizeofResource(module, found));
}

}  // namespace gui
