// What the views of a real display share: waiting for the window to reach
// the screen, and running the native loop until what was asked is done.
#pragma once

#include <string_view>

#include "native_view.h"

namespace contract {

class DisplayView : public NativeView {
 public:
  [[nodiscard]] bool Attach(std::string_view caption) final;
  void Settle() final;

 protected:
  // Handles the native events that are waiting, without blocking.
  virtual void Pump() = 0;
  // Gives the display and the system a moment.
  virtual void Pause() = 0;
  // Takes the window with that caption as the one the calls are about, if
  // it is on the screen now.
  [[nodiscard]] virtual bool TakeShown(std::string_view caption) = 0;
};

}  // namespace contract
