// Standard error through the C library.
#include <cstdio>
#include <string_view>

#include "gui/platform.h"

namespace gui {

// Nothing is left to do if standard error is gone.
void PlatformWriteError(std::string_view line) {
  static_cast<void>(std::fwrite(line.data(), 1, line.size(), stderr));
  static_cast<void>(std::fputc('\n', stderr));
  static_cast<void>(std::fflush(stderr));
  static_cast<void>(std::fflush(stdout));
}

}  // namespace gui
