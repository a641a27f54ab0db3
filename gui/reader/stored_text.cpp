// The description stored as text.
#include "gui/reader/loader.h"
#include "gui/reader/stored.h"

namespace gui {

std::optional<ReadError> ReadStoredDescription(std::string_view stored, TForm& form,
                                               const FormClass& form_class) {
  return ReadDescription(stored, form, form_class);
}

}  // namespace gui
