// A reader failure: where it went wrong and what was expected there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gui {

struct SourcePosition {
  std::int32_t line = 1;    // 1-based, split at '\n'
  std::int32_t column = 1;  // 1-based, in characters (code points), a tab as one; no byte-order mark
};

struct ReadError {
  SourcePosition position;  // line 0: in no text (a packed description's)
  std::string message;

  // "main.lfm:12:5: message", or "main.lfm: message" where no text is.
  [[nodiscard]] std::string Format(std::string_view source) const {
    if (position.line <= 0) {
      return std::string(source) + ": " + message;
    }
    return std::string(source) + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) +
           ": " + message;
  }
};

}  // namespace gui
