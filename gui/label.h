// A text label; it sizes itself to its caption unless told otherwise.
#pragma once

#include <string_view>

#include "gui/control.h"

namespace gui {

class TLabel : public TControl {
 public:
  static constexpr std::string_view kClassName = "TLabel";

  TLabel() : TControl(ControlKind::Label) {}
  [[nodiscard]] std::string_view ClassName() const override { return kClassName; }

  bool AutoSize = true;

 protected:
  [[nodiscard]] bool AutoSizes() const override { return AutoSize; }
};

}  // namespace gui
