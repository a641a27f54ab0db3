// A value or the ReadError that prevented it.
#pragma once

#include <utility>
#include <variant>

#include "gui/reader/read_error.h"

namespace gui {

// Lets a function return either a result or its failure through one implicit conversion; callers
// test it before reading either side.
template <class T>
class Expected {
 public:
  Expected(T value) : state_(std::move(value)) {}          // NOLINT(google-explicit-constructor)
  Expected(ReadError error) : state_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] bool HasValue() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return HasValue(); }
  // Throws std::bad_variant_access when an error is held; Error() does the same on a value.
  [[nodiscard]] T& Value() { return std::get<T>(state_); }
  [[nodiscard]] const T& Value() const { return std::get<T>(state_); }
  [[nodiscard]] const ReadError& Error() const { return std::get<ReadError>(state_); }

 private:
  // T cannot be ReadError itself, since lookup by type needs distinct alternatives.
  std::variant<T, ReadError> state_;
};

}  // namespace gui
