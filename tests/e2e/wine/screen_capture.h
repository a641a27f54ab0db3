// What the screen shows: a captured region, saved as BMP and searched for
// text ink.
#pragma once

#include <algorithm>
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
  // Rows of the rectangle with any dark pixel: the drawn height of the text.
  [[nodiscard]] int InkRows(const RECT& area) const;

 private:
  [[nodiscard]] bool Dark(int x, int y) const;
  // Calls visit(y, left, right) for each row of the area inside the capture.
  template <class Visit>
  void ForEachRow(const RECT& area, Visit&& visit) const {
    const int left = std::max(0, static_cast<int>(area.left));
    const int right = std::min(width_, static_cast<int>(area.right));
    for (int y = std::max(0, static_cast<int>(area.top));
         y < std::min(height_, static_cast<int>(area.bottom)); ++y) {
      visit(y, left, right);
    }
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bgrx_;  // top-down rows, 4 bytes a pixel
};

}  // namespace e2e
