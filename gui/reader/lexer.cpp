// Tokens of a description: identifiers, integers, 'quoted strings' and : = .
#include "gui/reader/lexer.h"

#include <limits>

#include "gui/text.h"

namespace gui {

namespace {

constexpr bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsIdentPart(char c) { return IsIdentStart(c) || IsDigit(c); }

std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7F) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4U] + kHex[byte & 0xFU];
  }
  return std::string("'") + c + "'";
}

}  // namespace

Lexer::Lexer(std::string_view text) : text_(text) {
  // A byte-order mark is not part of the description.
  if (text_.starts_with("\xEF\xBB\xBF")) {
    offset_ = 3;
  }
}

std::optional<ReadError> Lexer::CheckText(std::string_view text) {
  const auto bad = FindInvalidUtf8(text);
  if (!bad) {
    return std::nullopt;
  }
  // Walked up to the bad byte, so its position is counted as every other is.
  Lexer lexer(text);
  while (lexer.offset_ < *bad) {
    lexer.Advance();
  }
  return ReadError{lexer.position_, "invalid UTF-8 (" + Shown(text[*bad]) + "); expected UTF-8 text"};
}

char Lexer::Peek(std::size_t ahead) const {
  const std::size_t at = offset_ + ahead;
  return at < text_.size() ? text_[at] : '\0';
}

// The only place positions move. Columns count characters, not bytes: a
// continuation byte adds nothing, so "Ок" is two columns wide, as a person
// counts it. Lines end at '\n'; the '\r' of a CRLF is the line's last column.
void Lexer::Advance() {
  if (offset_ >= text_.size()) {
    return;
  }
  const char c = text_[offset_++];
  if (c == '\n') {
    ++position_.line;
    position_.column = 1;
  } else if (StartsCodePoint(c)) {
    ++position_.column;
  }
}

void Lexer::SkipSpace() {
  while (offset_ < text_.size()) {
    const char c = text_[offset_];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      return;
    }
    Advance();
  }
}

Expected<Token> Lexer::Next() {
  auto token = Scan();
  if (token) {
    token.Value().end = position_;
  }
  return token;
}

Expected<Token> Lexer::Scan() {
  SkipSpace();
  Token token;
  token.position = position_;
  if (offset_ >= text_.size()) {
    return token;
  }
  const char c = Peek();
  if (IsIdentStart(c)) {
    const std::size_t start = offset_;
    while (IsIdentPart(Peek())) {
      Advance();
    }
    token.kind = Token::Kind::Identifier;
    token.text = std::string(text_.substr(start, offset_ - start));
    return token;
  }
  if (IsDigit(c)) {
    return ReadInteger(false, position_);
  }
  if (c == '-' && IsDigit(Peek(1))) {
    const SourcePosition start = position_;
    Advance();
    return ReadInteger(true, start);
  }
  if (c == '\'') {
    return ReadString();
  }
  const std::size_t start = offset_;
  Advance();
  switch (c) {
    case ':':
      token.kind = Token::Kind::Colon;
      return token;
    case '=':
      token.kind = Token::Kind::Equals;
      return token;
    case '.':
      token.kind = Token::Kind::Dot;
      return token;
    default:
      break;
  }
  std::string found = Shown(c);
  if (static_cast<unsigned char>(c) >= 0x80) {
    while (offset_ < text_.size() && !StartsCodePoint(text_[offset_])) {
      Advance();
    }
    // Built in place: GCC 12 at -O3 warns falsely (-Wrestrict) on a + b + c.
    found.assign(1, '\'');
    found.append(text_.substr(start, offset_ - start));
    found.push_back('\'');
  }
  return ReadError{token.position,
                   "unexpected " + found + "; expected a name, a number, a string, ':', '=' or '.'"};
}

Expected<Token> Lexer::ReadInteger(bool negative, SourcePosition start) {
  // Accumulate the magnitude; -2147483648 is the one value whose magnitude
  // does not fit a positive int32.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  bool overflow = false;
  while (IsDigit(Peek())) {
    magnitude = magnitude * 10 + (Peek() - '0');
    if (magnitude > kLimit) {
      overflow = true;
      magnitude = kLimit + 1;
    }
    Advance();
  }
  if (IsIdentPart(Peek())) {
    return ReadError{position_, "unexpected " + Shown(Peek()) + " in a number; expected a digit"};
  }
  if (overflow || (!negative && magnitude == kLimit)) {
    return ReadError{start, "integer out of range; expected a value from -2147483648 to 2147483647"};
  }
  Token token;
  token.kind = Token::Kind::Integer;
  token.position = start;
  token.integer = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return token;
}

Expected<Token> Lexer::ReadString() {
  Token token;
  token.kind = Token::Kind::String;
  token.position = position_;
  Advance();  // opening quote
  while (true) {
    const char c = Peek();
    if (offset_ >= text_.size() || c == '\n' || c == '\r') {
      return ReadError{token.position,
                       "unterminated string; expected a closing quote before the end of the line"};
    }
    Advance();
    if (c == '\'') {
      if (Peek() != '\'') {
        return token;
      }
      Advance();  // '' stands for one quote
    }
    token.text.push_back(c);
  }
}

}  // namespace gui
