// The platform this program is built with. Each back end library defines
// these; main hands the back end to the application.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/backend.h"

namespace gui {

[[nodiscard]] std::unique_ptr<Backend> PlatformBackend();

// The platform's monotonic clock in milliseconds, moving in 1 ms steps and
// wrapping at 32 bits: what the runtime's tick counter reads.
[[nodiscard]] std::uint32_t PlatformTickCount();

}  // namespace gui
