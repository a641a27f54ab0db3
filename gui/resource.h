// Named resources carried inside the executable (the stored window
// descriptions, found by upper-cased class name).
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace gui {

struct EmbeddedResource {
  std::string_view name;
  std::string_view data;
};

// The table compiled into the executable by survey_embed_resources().
std::span<const EmbeddedResource> EmbeddedResources();

// The resource of that name, or nothing. On Windows the back end reads the
// executable's RCDATA resources instead of the table.
std::optional<std::string_view> FindResource(std::string_view name);

}  // namespace gui
