// How a stored font becomes Pango text attributes.
//
// A font's height comes as the em size (the character height without
// internal leading): -64 becomes an absolute Pango size of 64 device pixels
// (48 pt at 96 dpi). The layer makes a cell height one by the face's own
// metrics, which Pango gives here.
#pragma once

#include <gtk/gtk.h>

#include "gui/backend.h"

namespace gui::gtk3 {

// The face's ascent plus descent per em, measured with the widget's Pango
// context.
CellPerEm FaceCellPerEm(const FontSpec& font, GtkWidget* widget);

// The em size in pixels the font asks for; 0 for the default size.
double EmPixels(const FontSpec& font);

// The em size the text is drawn at: EmPixels condensed by the font's
// squeeze. Pango cannot narrow glyphs alone, so the whole text shrinks.
double DrawnEmPixels(const FontSpec& font);

// Attributes that draw text in the font at `em_pixels` (0: default size);
// nullptr for the system's default font. The caller owns the list.
PangoAttrList* FontAttributes(const FontSpec& font, double em_pixels);

// Says once on standard error when no installed face has the glyphs of a
// label's text, which would show as boxes, and which package brings them.
void WarnIfUncovered(GtkLabel* label);

// The logical extent of one line of text as a label on `widget` draws it.
Extent MeasureText(GtkWidget* widget, const char* utf8, const FontSpec& font);

}  // namespace gui::gtk3
