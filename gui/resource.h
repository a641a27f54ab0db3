// Named resources compiled into the executable (the stored window
// descriptions by upper-cased class name, the icon file), for the back ends
// that serve them from memory.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "gui/backend.h"

namespace gui {

struct EmbeddedResource {
  std::string_view name;
  std::string_view data;
};

// The table the build compiles into the executable
// (cmake/EmbedResources.cmake).
[[nodiscard]] std::span<const EmbeddedResource> EmbeddedResources();

// The entry of that name in a table, or nothing.
[[nodiscard]] std::optional<std::string_view> FindIn(std::span<const EmbeddedResource> table,
                                                     std::string_view name);

// A back end whose resources are that table.
class EmbeddedResourcesBackend : public Backend {
 public:
  [[nodiscard]] std::optional<std::string_view> FindResource(std::string_view name) const final {
    return FindIn(EmbeddedResources(), name);
  }
};

}  // namespace gui
