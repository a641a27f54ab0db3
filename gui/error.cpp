// The program's messages, each on a line that names the program.
#include "gui/error.h"

#include "gui/platform.h"

namespace gui {

std::string MessageLine(std::string_view message) {
  const std::string_view name = PlatformProgramName();
  if (name.empty()) {
    return std::string(message);
  }
  std::string line(name);
  line += ": ";
  line += message;
  return line;
}

void WriteMessage(std::string_view message) { PlatformWriteError(MessageLine(message)); }

}  // namespace gui
