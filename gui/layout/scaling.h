// Scaled text: where the system draws its text larger than at 96 dpi and
// leaves the rest of the window alone, the whole window grows with the text
// (size, every control's place and size, fonts of their own), as Windows
// stretches a program that does not declare itself DPI-aware. The program
// itself keeps working in its own pixels: its window's size, every place it
// assigns and all.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gui/backend.h"

namespace gui {

class WindowScale {
 public:
  WindowScale() = default;
  // Text drawn smaller than at 96 dpi leaves the window as it is.
  explicit WindowScale(double text_scale) : factor_(text_scale > 1.0 ? text_scale : 1.0) {}

  [[nodiscard]] std::int32_t ToNative(std::int32_t value) const { return Clamp(std::round(value * factor_)); }
  // Back to the program's pixels, rounding up so the native extent fits.
  [[nodiscard]] std::int32_t FromNative(std::int32_t value) const {
    return Clamp(std::ceil(value / factor_ - 1e-9));
  }
  // Edges are scaled, not sizes, so neighbours that touch keep touching.
  [[nodiscard]] Bounds ToNative(const Bounds& b) const {
    if (factor_ == 1.0) {
      return b;
    }
    const std::int32_t left = ToNative(b.left);
    const std::int32_t top = ToNative(b.top);
    const auto edge = [this](std::int32_t start, std::int32_t size) {
      return Clamp(std::round((static_cast<double>(start) + size) * factor_));
    };
    return {left, top, Clamp(static_cast<double>(edge(b.left, b.width)) - left),
            Clamp(static_cast<double>(edge(b.top, b.height)) - top)};
  }
  // A font of its own grows with the window; the system's font is already
  // drawn at the system's scale.
  [[nodiscard]] FontSpec ToNative(FontSpec font) const {
    font.height = ToNative(font.height);
    return font;
  }

 private:
  // Stored geometry may be anything the description allows.
  [[nodiscard]] static std::int32_t Clamp(double value) {
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
  }

  double factor_ = 1.0;
};

// How much smaller a window must be drawn to fit the room it is shown in:
// as a whole, never larger than it is (a page on a phone, upright or on its
// side).
[[nodiscard]] inline double FitZoom(Extent window, const Bounds& room) {
  if (window.width <= 0 || window.height <= 0 || room.width <= 0 || room.height <= 0) {
    return 1.0;
  }
  return std::min({1.0, static_cast<double>(room.width) / window.width,
                   static_cast<double>(room.height) / window.height});
}

[[nodiscard]] inline std::int32_t ZoomedSize(std::int32_t size, double zoom) {
  return zoom == 1.0 ? size : static_cast<std::int32_t>(std::lround(size * zoom));
}

}  // namespace gui
