// The native back end this program is built with. Each back end library
// defines it; main hands what it returns to the application.
#pragma once

#include <memory>

#include "gui/backend.h"

namespace gui {

[[nodiscard]] std::unique_ptr<Backend> PlatformBackend();

}  // namespace gui
