// Resources of the executable itself: the stored window descriptions are
// RCDATA entries beside the icon and the manifest.
#pragma once

#include <optional>
#include <string_view>

namespace gui::win32 {

[[nodiscard]] std::optional<std::string_view> ExecutableResource(std::string_view name);

}  // namespace gui::win32
