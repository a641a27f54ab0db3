// Looks up a resource in a compiled-in table.
#include "gui/resource.h"

#include <algorithm>

namespace gui {

std::optional<std::string_view> FindIn(std::span<const EmbeddedResource> table, std::string_view name) {
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const EmbeddedResource& r) { return r.name == name; });
  if (it == table.end()) {
    return std::nullopt;
  }
  return it->data;
}

}  // namespace gui
