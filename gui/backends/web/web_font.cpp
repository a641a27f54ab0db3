// Font names become CSS families; a face the page ships under the same name
// (see the page's stylesheet) wins over the visitor's fonts.
#include "gui/backends/web/web_font.h"

namespace gui::web {

namespace {

// A cell height holds the face's ascent and descent, about 1.15 em for the
// usual sans faces.
constexpr std::int32_t kEmPerCellThousandths = 870;

std::string Fallback(FontPitch pitch) { return pitch == FontPitch::Fixed ? "monospace" : "sans-serif"; }

// A CSS string: the name quoted, with quotes and backslashes escaped.
std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (const char c : name) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

CssFont ToCss(const FontSpec& font) {
  CssFont css;
  css.family = font.name ? Quoted(*font.name) + ", " + Fallback(font.pitch) : Fallback(font.pitch);
  if (font.height < 0) {
    css.size = -font.height;
  } else if (font.height > 0) {
    css.size = (font.height * kEmPerCellThousandths + 500) / 1000;
  } else {
    css.size = kDefaultFontSize;
  }
  return css;
}

}  // namespace gui::web
