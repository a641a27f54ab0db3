// The description as read, before it is applied: objects with their
// properties and children, in stored order, each with its position.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/reader/read_error.h"

namespace gui {

struct ValueNode {
  enum class Kind : std::uint8_t { Integer, String, Identifier };
  Kind kind = Kind::Integer;
  std::int32_t integer = 0;
  std::string text;  // the string's UTF-8 text, or the identifier
  SourcePosition position;
};

struct PropertyNode {
  std::string name;  // dotted for nested properties: "Font.Height"
  SourcePosition position;
  ValueNode value;
};

struct ObjectNode {
  std::string name;
  std::string class_name;
  SourcePosition position;        // of the name
  SourcePosition class_position;  // of the class name
  std::vector<PropertyNode> properties;
  std::vector<ObjectNode> children;
};

}  // namespace gui
