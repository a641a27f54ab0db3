// Reads a stored window description into a form: parse, then apply.
#pragma once

#include <optional>
#include <string_view>

#include "gui/form.h"
#include "gui/form_class.h"
#include "gui/reader/read_error.h"
#include "gui/reader/tree.h"

namespace gui {

// Builds the form's controls in stored order, sets their properties, binds
// events to the class's handlers by name and fills its control references.
// Nothing is created natively. On failure the form is left partly filled
// and must be discarded.
std::optional<ReadError> ApplyDescription(const ObjectNode& root, TForm& form, const FormClass& form_class);

std::optional<ReadError> ReadDescription(std::string_view text, TForm& form, const FormClass& form_class);

}  // namespace gui
