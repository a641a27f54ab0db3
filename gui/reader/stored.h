// Reads the description a program carries in the form its build stores it:
// as text, or packed at build time (see packed.h) for the page's, which so
// carries no text reader.
#pragma once

#include <optional>
#include <string_view>

#include "gui/form.h"
#include "gui/form_class.h"
#include "gui/reader/read_error.h"

namespace gui {

std::optional<ReadError> ReadStoredDescription(std::string_view stored, TForm& form,
                                               const FormClass& form_class);

}  // namespace gui
