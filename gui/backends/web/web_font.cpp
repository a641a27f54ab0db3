// Font names become CSS families; a face the page ships under the same name
// (see the page's stylesheet) wins over the visitor's fonts.
#include "gui/backends/web/web_font.h"

namespace gui::web {

namespace {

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
  css.size = font.height < 0 ? -font.height : kDefaultFontSize;
  return css;
}

}  // namespace gui::web
