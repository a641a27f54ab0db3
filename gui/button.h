// A push button: a tab stop with a click and a pointer-enter event.
#pragma once

#include <string_view>

#include "gui/control.h"

namespace gui {

class TButton : public TControl {
 public:
  static constexpr std::string_view kClassName = "TButton";

  TButton() : TControl(ControlKind::Button) { TabStop = true; }
  [[nodiscard]] std::string_view ClassName() const override { return kClassName; }
};

}  // namespace gui
