// How a stored font becomes Pango text attributes.
//
// A negative height is the character height without internal leading, which
// is the em size: -64 becomes an absolute Pango size of 64 device pixels
// (48 pt at 96 dpi). A positive height is the cell height (ascent plus
// descent) and is scaled to an em size by the face's own metrics.
#pragma once

#include <gtk/gtk.h>

#include "gui/backend.h"

namespace gui::gtk3 {

// The em size in pixels the font asks for, measured with the widget's Pango
// context; 0 for the default size.
double EmPixels(const FontSpec& font, GtkWidget* widget);

// The em size the text is drawn at: EmPixels condensed by the font's
// squeeze. Pango cannot narrow glyphs alone, so the whole text shrinks.
double DrawnEmPixels(const FontSpec& font, GtkWidget* widget);

// Attributes that draw text in the font at `em_pixels` (0: default size);
// nullptr for the system's default font. The caller owns the list.
PangoAttrList* FontAttributes(const FontSpec& font, double em_pixels);

// Says once on standard error when no installed face has the glyphs of a
// label's text, which would show as boxes, and which package brings them.
void WarnIfUncovered(GtkLabel* label);

// The logical extent of one line of text as a label on `widget` draws it.
Extent MeasureText(GtkWidget* widget, const char* utf8, const FontSpec& font);

}  // namespace gui::gtk3
