// What the screen shows: a captured region, saved as BMP and searched for
// text ink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win.h"

namespace e2e {

class Capture {
 public:
  // The screen rectangle as it is now.
  explicit Capture(const RECT& screen);

  // Writes a 24-bit BMP; false when the file cannot be written.
  bool SaveBmp(const std::wstring& path) const;
  // Dark pixels (text) inside the rectangle, in capture coordinates.
  [[nodiscard]] int InkIn(const RECT& area) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bgrx_;  // top-down rows, 4 bytes a pixel
};

}  // namespace e2e
