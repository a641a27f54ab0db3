// Reads a named RCDATA resource of the running executable.
#include "gui/backends/win32/win32_resource.h"

#include <string>

#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

std::optional<std::string_view> ExecutableResource(std::string_view name) {
  // Resource names are plain ASCII identifiers.
  const std::wstring wide(name.begin(), name.end());
  HMODULE module = GetModuleHandleW(nullptr);
  // RT_RCDATA, spelt as its number: the macro is a string cast.
  HRSRC found = FindResourceW(module, wide.c_str(), MAKEINTRESOURCEW(10));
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

}  // namespace gui::win32
