// The description packed at build time, for a program that reads no text
// at start-up (the page's): the tree the text reader made, every position
// kept, so that the loader's messages still name the text's line and column.
//
//   packed   = "SVD1" object                      nothing after it
//   object   = string position string position    name, class
//              count property* count object*
//   property = string position kind value position
//   kind     = 0 integer (zigzag varint) | 1 string | 2 identifier (string)
//   string   = count byte*                        UTF-8
//   position = varint varint                      line, column
//   count, varint: unsigned LEB128, at most 32 bits
#pragma once

#include <string>
#include <string_view>

#include "gui/reader/expected.h"
#include "gui/reader/tree.h"

namespace gui {

[[nodiscard]] std::string PackDescription(const ObjectNode& root);

// A damaged packing is an error that names the byte where it goes wrong
// (its position has line 0).
[[nodiscard]] Expected<ObjectNode> UnpackDescription(std::string_view packed);

}  // namespace gui
