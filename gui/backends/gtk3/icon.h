// The application icon, from the icon file the program carries.
#pragma once

namespace gui::gtk3 {

// Sets the default icon of every window from the embedded MAINICON.
void SetDefaultIcon();

}  // namespace gui::gtk3
