// The layer's one exception type, and the one form of the program's messages.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace gui {

// A failure with a message meant for people.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "<program>: <message>": the line every message of the program is written
// as. A build tool, which has no name there, writes the message alone.
[[nodiscard]] std::string MessageLine(std::string_view message);

// Writes the message's line to standard error (PlatformWriteError).
void WriteMessage(std::string_view message);

}  // namespace gui
