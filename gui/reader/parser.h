// Reads description text into a tree of objects, properties and values.
#pragma once

#include <string_view>

#include "gui/reader/expected.h"
#include "gui/reader/tree.h"

namespace gui {

// object NAME: CLASS { PROPERTY = VALUE | object ... end } end
// Property names may be dotted (Font.Height). Values are integers,
// 'strings' ('' for a quote) or identifiers. Keywords and names compare
// without regard to case.
Expected<ObjectNode> ParseDescription(std::string_view text);

}  // namespace gui
