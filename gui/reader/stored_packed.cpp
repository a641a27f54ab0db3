// The description stored packed.
#include "gui/reader/loader.h"
#include "gui/reader/packed.h"
#include "gui/reader/stored.h"

namespace gui {

// Unpacks the stored bytes into a tree, then applies it to the form; a failed unpacking returns
// its error before the form is touched.
std::optional<ReadError> ReadStoredDescription(std::string_view stored, TForm& form,
                                               const FormClass& form_class) {
  const auto tree = UnpackDescription(stored);
  if (!tree) {
    return tree.Error();
  }
  return ApplyDescription(tree.Value(), form, form_class);
}

}  // namespace gui
