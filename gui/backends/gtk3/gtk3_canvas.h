// The client area of a window: a container that puts each child at exactly
// the rectangle it is given and asks for a size of its own, never for one
// that would hold its children (a control far below the window must not make
// it taller, as it would with GtkFixed).
#pragma once

#include <gtk/gtk.h>

namespace gui::gtk3 {

GtkWidget* CanvasNew();

// Adds a child. Children are drawn and hit-tested by rank, higher above
// lower; equal ranks keep the order of adding.
void CanvasPut(GtkWidget* canvas, GtkWidget* child, int rank);
void CanvasMove(GtkWidget* canvas, GtkWidget* child, const GdkRectangle& rect);
// The size the canvas asks for, whatever its children are.
void CanvasSetSize(GtkWidget* canvas, int width, int height);

}  // namespace gui::gtk3
