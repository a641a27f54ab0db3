// A value that tells its owner when it is assigned, so `button->Top = y`
// moves the native control at once while reading stays a plain value.
#pragma once

#include <utility>

#include "gui/non_copyable.h"

namespace gui {

template <class T, class Owner>
class Property : private NonCopyable {
 public:
  using Notify = void (Owner::*)();

  Property(Owner& owner, Notify changed, T initial = T{})
      : owner_(&owner), changed_(changed), value_(std::move(initial)) {}

  // Every assignment notifies, equal value or not; the owner skips the
  // native call when nothing changed (under Wine every move is a round
  // trip to the server and a repaint).
  Property& operator=(T value) {
    value_ = std::move(value);
    (owner_->*changed_)();
    return *this;
  }

  operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
  [[nodiscard]] const T& Get() const { return value_; }

  // For the owner: changes the value without the notification.
  void SetQuietly(T value) { value_ = std::move(value); }

 private:
  Owner* owner_;
  Notify changed_;
  T value_;
};

}  // namespace gui
