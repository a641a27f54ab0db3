// The pointer facts of one window, as GDK events give them: where the
// pointer, a pen or a finger is in the client area, and its presses.
#pragma once

#include <gtk/gtk.h>

#include "gui/backend.h"

namespace gui::gtk3 {

class Gtk3Pointer {
 public:
  Gtk3Pointer(WindowSink& sink, GtkWidget* canvas) : sink_(sink), canvas_(canvas) {}

  void Moved(GdkEvent* event);
  // A crossing of the window's own edge: a leave, but for one into a
  // button's window, a move like an enter. The window hears of a leave
  // straight from a button too.
  void Crossed(GdkEventCrossing* event);
  // Whether the toolkit may go on with the press (or the release).
  [[nodiscard]] bool Pressed(GdkEventButton* event, const ControlSink* target);
  [[nodiscard]] bool Released(GdkEventButton* event);
  // Begin, update and end of a touch point, as press, move and release.
  [[nodiscard]] bool Touched(GdkEventTouch* event, const ControlSink* target);

 private:
  // The event's place on the screen in the client area's coordinates, as it
  // is laid out now.
  [[nodiscard]] Point ClientPoint(double x_root, double y_root) const;

  WindowSink& sink_;
  GtkWidget* canvas_;
};

}  // namespace gui::gtk3
