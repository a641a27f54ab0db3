// The layer's one exception type: a failure with a message meant for people.
#pragma once

#include <stdexcept>
#include <string>

namespace gui {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gui
