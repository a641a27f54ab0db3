// GDI fonts made from the layer's font descriptions, and text measuring.
#pragma once

#include <string>
#include <vector>

#include "gui/backend.h"
#include "gui/backends/win32/win32_api.h"

namespace gui::win32 {

// Owns one HFONT.
class UniqueFont {
 public:
  UniqueFont() = default;
  explicit UniqueFont(HFONT font) : font_(font) {}
  UniqueFont(const UniqueFont&) = delete;
  UniqueFont& operator=(const UniqueFont&) = delete;
  UniqueFont(UniqueFont&& other) noexcept : font_(other.Release()) {}
  UniqueFont& operator=(UniqueFont&& other) noexcept;
  ~UniqueFont();

  [[nodiscard]] HFONT Get() const { return font_; }
  HFONT Release();

 private:
  HFONT font_ = nullptr;
};

// The logical font a FontSpec asks for; for the system default, the
// message font of the non-client metrics.
[[nodiscard]] LOGFONTW ToLogFont(const FontSpec& params);

// Width of the text on one line and the font's cell height.
[[nodiscard]] Extent MeasureText(HFONT font, const std::wstring& text);

// The fonts of one window, each made once and kept while the window lives:
// measuring and drawing ask for the same few again and again.
class FontCache {
 public:
  [[nodiscard]] HFONT Get(const FontSpec& params);

 private:
  struct Entry {
    FontSpec params;
    UniqueFont font;
  };
  std::vector<Entry> fonts_;
};

}  // namespace gui::win32
