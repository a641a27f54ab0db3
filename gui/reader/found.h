// How a message names what the reader found where it expected something
// else: one wording for tokens and for values alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/reader/lexer.h"
#include "gui/reader/tree.h"

namespace gui {

// Appended piece by piece: GCC 12 at -O3 takes `"'" + std::string(text)`
// for an overlapping copy (-Wrestrict).
[[nodiscard]] inline std::string Quoted(std::string_view before, std::string_view text) {
  std::string quoted(before);
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

// "integer -5", "string 'Ок'", "'bsNon'".
[[nodiscard]] inline std::string Found(ValueNode::Kind kind, std::int32_t integer, std::string_view text) {
  switch (kind) {
    case ValueNode::Kind::Integer:
      return "integer " + std::to_string(integer);
    case ValueNode::Kind::String:
      return Quoted("string '", text);
    case ValueNode::Kind::Identifier:
      return Quoted("'", text);
  }
  return "value";
}

[[nodiscard]] inline std::string Found(const ValueNode& value) {
  return Found(value.kind, value.integer, value.text);
}

// As above for values; "end of description", "':'" for the rest.
[[nodiscard]] inline std::string Found(const Token& token) {
  switch (token.kind) {
    case Token::Kind::Integer:
      return Found(ValueNode::Kind::Integer, token.integer, token.text);
    case Token::Kind::String:
      return Found(ValueNode::Kind::String, token.integer, token.text);
    case Token::Kind::Identifier:
      return Found(ValueNode::Kind::Identifier, token.integer, token.text);
    case Token::Kind::End:
      return "end of description";
    case Token::Kind::Colon:
      return "':'";
    case Token::Kind::Equals:
      return "'='";
    case Token::Kind::Dot:
      return "'.'";
  }
  return "token";
}

}  // namespace gui
