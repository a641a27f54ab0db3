// Identifier comparison and UTF-8 validation.
#include "gui/text.h"

#include <algorithm>

namespace gui {

namespace {
// Compares and upper-cases text byte by byte, folding only a to z, so the bytes of multi-byte
// characters pass unchanged and no locale plays a part. Separately, FindInvalidUtf8 steps from one
// lead byte to the next. The lead decides the sequence's length and the range allowed for its
// second byte.
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

std::string AsciiUpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
  return upper;
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // The range for the next continuation byte. Some leads narrow it for the second byte only, so
    // it is widened again after that one.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) {
        low = 0xA0;  // overlong
      } else if (lead == 0xED) {
        high = 0x9F;  // surrogates
      }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) {
        low = 0x90;  // overlong
      } else if (lead == 0xF4) {
        high = 0x8F;  // above U+10FFFF
      }
    } else {
      return i;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= text.size()) {
        // A sequence cut off by the end is reported at its lead: 41 E2 82 gives 1.
        return i;
      }
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < low || next > high) {
        return i;
      }
      low = 0x80;
      high = 0xBF;
    }
    i += length;
  }
  return std::nullopt;
}

}  // namespace gui
