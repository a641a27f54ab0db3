// Font names become CSS families; a face the page ships under the same name
// (see the page's stylesheet) wins over the visitor's fonts.
#include "gui/backends/web/web_font.h"

namespace gui::web {

// The name quoted as a CSS string, with quotes and backslashes escaped, then
// the generic family for the pitch.
CssFont ToCss(const FontSpec& font) {
  CssFont css;
  if (font.name) {
    css.family += '"';
    for (const char c : *font.name) {
      if (c == '"' || c == '\\') {
        css.family += '\\';
      }
      css.family += c;
    }
    css.family += "\", ";
  }
  css.family += font.pitch == FontPitch::Fixed ? "monospace" : "sans-serif";
  css.size = font.height < 0 ? -font.height : kDefaultFontSize;
  return css;
}

}  // namespace gui::web
