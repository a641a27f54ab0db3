// A control's font: name, height, charset, pitch and quality.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gui/backend.h"

namespace gui {

class TFont {
 public:
  explicit TFont(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

  [[nodiscard]] const FontSpec& Params() const { return params_; }

  // "default", like no name at all, names the system's GUI face.
  void SetName(std::string name) {
    Update([&] {
      params_.name = name.empty() || name == "default" ? std::nullopt : std::optional(std::move(name));
    });
  }
  void SetHeight(std::int32_t height) {
    Update([&] { params_.height = height; });
  }
  void SetCharSet(std::int32_t charset) {
    Update([&] { params_.charset = charset; });
  }
  void SetPitch(FontPitch pitch) {
    Update([&] { params_.pitch = pitch; });
  }
  void SetQuality(FontQuality quality) {
    Update([&] { params_.quality = quality; });
  }

 private:
  template <class F>
  void Update(F&& change) {
    change();
    if (changed_) {
      changed_();
    }
  }

  FontSpec params_;
  std::function<void()> changed_;
};

}  // namespace gui
