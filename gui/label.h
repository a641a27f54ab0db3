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
  // Keeps the top-left corner and takes the size the native text needs.
  void AdjustSize() override {
    if (!AutoSize || Driver() == nullptr) {
      return;
    }
    const Extent size = Driver()->PreferredSize();
    if (size.width > 0 && size.height > 0) {
      Width.SetQuietly(size.width);
      Height.SetQuietly(size.height);
    }
  }
};

}  // namespace gui
