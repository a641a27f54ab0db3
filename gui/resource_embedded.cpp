// Looks up resources in the table compiled into the executable.
#include <algorithm>

#include "gui/resource.h"

namespace gui {

std::optional<std::string_view> FindResource(std::string_view name) {
  const auto table = EmbeddedResources();
  const auto it = std::ranges::find(table, name, &EmbeddedResource::name);
  if (it == table.end()) {
    return std::nullopt;
  }
  return it->data;
}

}  // namespace gui
