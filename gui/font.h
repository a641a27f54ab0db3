// A control's font: name, height, charset, pitch and quality.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/backend.h"

namespace gui {

// Who hears of each change to a font of its own.
class FontOwner {
 public:
  virtual void OwnFontChanged() = 0;

 protected:
  ~FontOwner() = default;
};

class TFont {
 public:
  // Nobody hears of its changes without an owner (a window's font).
  explicit TFont(FontOwner* owner = nullptr) : owner_(owner) {}

  [[nodiscard]] const FontSpec& Params() const { return params_; }

  // "default", like no name at all, names the system's GUI face.
  void SetName(std::string_view name) {
    Update([&] {
      if (name.empty() || name == "default") {
        params_.name.reset();
      } else {
        params_.name.emplace(name);
      }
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
    if (owner_ != nullptr) {
      owner_->OwnFontChanged();
    }
  }

  FontSpec params_;
  FontOwner* owner_;
};

}  // namespace gui
