// Splits a description into tokens with their positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/reader/expected.h"
#include "gui/reader/read_error.h"

namespace gui {

struct Token {
  enum class Kind : std::uint8_t { End, Identifier, Integer, String, Colon, Equals, Dot };
  Kind kind = Kind::End;
  std::string text;  // identifier, or the string's value
  std::int32_t integer = 0;
  SourcePosition position;
  SourcePosition end;  // just after the token
};

class Lexer {
 public:
  // The text must already be valid UTF-8 (see CheckText).
  explicit Lexer(std::string_view text);

  // The first byte that is not UTF-8, with its position; nothing when all is.
  static std::optional<ReadError> CheckText(std::string_view text);

  Expected<Token> Next();

 private:
  Expected<Token> Scan();
  void SkipSpace();
  void Advance();
  [[nodiscard]] char Peek(std::size_t ahead = 0) const;
  Expected<Token> ReadString();
  Expected<Token> ReadInteger(bool negative, SourcePosition start);

  std::string_view text_;
  std::size_t offset_ = 0;
  SourcePosition position_;
};

}  // namespace gui
