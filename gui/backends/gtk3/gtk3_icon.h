// The application icon, from the icon file the program carries.
#pragma once

#include <optional>
#include <string_view>

namespace gui::gtk3 {

// Sets the default icon of every window from the icon file (MAINICON).
void SetDefaultIcon(std::optional<std::string_view> ico);

}  // namespace gui::gtk3
