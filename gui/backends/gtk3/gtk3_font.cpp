// Font names go to fontconfig through Pango, so a missing face is replaced
// by fontconfig's substitute (Liberation Sans Narrow for Arial Narrow).
#include "gui/backends/gtk3/gtk3_font.h"

#include <string>

#include "gui/error.h"

namespace gui::gtk3 {

namespace {

// Turns a FontSpec into Pango attributes and measures text with them. A size flows from EmPixels
// through DrawnEmPixels into FontAttributes, which joins it to the family that Describe sets;
// MeasureText runs this whole path on a temporary layout. Describe leaves the size unset and hands
// over ownership, so its callers add a size where they have one and free the description.
PangoFontDescription* Describe(const FontSpec& font) {
  PangoFontDescription* description = pango_font_description_new();
  if (font.name) {
    std::string families = *font.name;
    if (font.pitch == FontPitch::Fixed) {
      // The generic family comes last in the list, so "Courier New" becomes "Courier
      // New,monospace" and a missing face gives way to another fixed-width one.
      families += ",monospace";
    }
    pango_font_description_set_family(description, families.c_str());
  }
  return description;
}

}  // namespace

// Measured at a known em size, in Pango units.
CellPerEm FaceCellPerEm(const FontSpec& font, GtkWidget* widget) {
  constexpr int kProbe = 100 * PANGO_SCALE;
  PangoFontDescription* description = Describe(font);
  pango_font_description_set_absolute_size(description, kProbe);
  PangoFontMetrics* metrics =
      pango_context_get_metrics(gtk_widget_get_pango_context(widget), description, nullptr);
  const int cell = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
  pango_font_description_free(description);
  // A face without metrics: its cell height is taken as the em.
  return cell > 0 ? CellPerEm{cell, kProbe} : CellPerEm{};
}

double EmPixels(const FontSpec& font) { return font.height < 0 ? -static_cast<double>(font.height) : 0; }

double DrawnEmPixels(const FontSpec& font) { return EmPixels(font) * font.squeeze / 1000.0; }

PangoAttrList* FontAttributes(const FontSpec& font, double em_pixels) {
  if (font.IsSystemDefault()) {
    return nullptr;
  }
  PangoFontDescription* description = Describe(font);
  // Without a size in the description, the text keeps the size of the widget it is applied to.
  if (em_pixels > 0) {
    pango_font_description_set_absolute_size(description, em_pixels * PANGO_SCALE);
  }
  PangoAttrList* list = pango_attr_list_new();
  // The attribute holds its own copy of the description, which can therefore be freed at once; the
  // list takes over the attribute.
  pango_attr_list_insert(list, pango_attr_font_desc_new(description));
  pango_font_description_free(description);
  // The charset says which script the text is in; fontconfig then prefers
  // faces that cover it.
  if (font.charset == kRussianCharset) {
    pango_attr_list_insert(list, pango_attr_language_new(pango_language_from_string("ru")));
  }
  return list;
}

void WarnIfUncovered(GtkLabel* label) {
  static bool warned = false;
  if (warned || pango_layout_get_unknown_glyphs_count(gtk_label_get_layout(label)) == 0) {
    return;
  }
  warned = true;
  const char* text = gtk_label_get_text(label);
  bool cyrillic = false;
  for (const char* p = text; *p != '\0'; p = g_utf8_next_char(p)) {
    cyrillic = cyrillic || g_unichar_get_script(g_utf8_get_char(p)) == G_UNICODE_SCRIPT_CYRILLIC;
  }
  WriteMessage(std::string("no installed font has the ") + (cyrillic ? "Cyrillic letters" : "letters") +
               " of \"" + text +
               "\"; they show as boxes. The package fonts-liberation (or fonts-dejavu-core) provides them.");
}

Extent MeasureText(GtkWidget* widget, const char* utf8, const FontSpec& font) {
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, utf8);
  if (PangoAttrList* attributes = FontAttributes(font, DrawnEmPixels(font)); attributes != nullptr) {
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  return {width, height};
}

}  // namespace gui::gtk3
