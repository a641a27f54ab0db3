// Roots of the component tree: every sender is a TObject, every named part
// of a window a TComponent.
#pragma once

#include <string>
#include <string_view>

#include "gui/non_copyable.h"

namespace gui {

class TForm;

class TObject : private NonCopyable {
 public:
  virtual ~TObject() = default;

  [[nodiscard]] virtual std::string_view ClassName() const = 0;
};

class TComponent : public TObject {
 public:
  std::string Name;
};

// An event bound to a handler of a form: the form and a thunk that calls the
// handler on it with the sender.
struct TNotifyEvent {
  TForm* target = nullptr;
  void (*invoke)(TForm& form, TObject* sender) = nullptr;

  explicit operator bool() const { return invoke != nullptr; }
  void operator()(TObject* sender) const {
    if (invoke != nullptr) {
      invoke(*target, sender);
    }
  }
};

}  // namespace gui
