// Standard error through the C library.
#include <cstdio>
#include <string_view>

#include "gui/platform.h"

namespace gui {

// Nothing is left to do if standard error is gone. The line and its end
// go in one call, whole between the writes of anything else in the process.
void PlatformWriteError(std::string_view line) {
  static_cast<void>(std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()));
  static_cast<void>(std::fflush(stderr));
  static_cast<void>(std::fflush(stdout));
}

}  // namespace gui
