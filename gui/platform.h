// The platform this program is built with. Each back end library defines
// these; main hands the back end to the application.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "gui/backend.h"

namespace gui {

[[nodiscard]] std::unique_ptr<Backend> PlatformBackend();

// The platform's monotonic clock in milliseconds, moving in 1 ms steps and
// wrapping at 32 bits: what the runtime's tick counter reads.
[[nodiscard]] std::uint32_t PlatformTickCount();

// Writes one line to the program's standard error, and flushes what the
// program wrote before it: the process may end right after. Standard error
// through the C library (gui/error_output.cpp), except where the page is
// the platform and its console is written directly.
void PlatformWriteError(std::string_view line);

// The name the program's messages begin with: its file's name, without the
// folder and the extension; empty for a build tool, whose messages begin
// with the file they are about.
[[nodiscard]] std::string_view PlatformProgramName();

}  // namespace gui
