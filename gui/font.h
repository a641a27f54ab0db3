// A control's font: name, height, charset, pitch and quality.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gui/backend.h"

namespace gui {

class TFont {
 public:
  explicit TFont(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

  [[nodiscard]] const FontSpec& Spec() const { return spec_; }

  void SetName(std::string name) {
    Update([&] { spec_.name = std::move(name); });
  }
  void SetHeight(std::int32_t height) {
    Update([&] { spec_.height = height; });
  }
  void SetCharSet(std::int32_t charset) {
    Update([&] { spec_.charset = charset; });
  }
  void SetPitch(FontPitch pitch) {
    Update([&] { spec_.pitch = pitch; });
  }
  void SetQuality(FontQuality quality) {
    Update([&] { spec_.quality = quality; });
  }

 private:
  template <class F>
  void Update(F&& change) {
    change();
    if (changed_) {
      changed_();
    }
  }

  FontSpec spec_;
  std::function<void()> changed_;
};

}  // namespace gui
