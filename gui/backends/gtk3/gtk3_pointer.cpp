// GDK's pointer events turned into the layer's pointer facts.
#include "gui/backends/gtk3/gtk3_pointer.h"

#include <cmath>
#include <cstdint>

namespace gui::gtk3 {

namespace {

// The mouse (or a pen) is one pointer; each finger is another.
constexpr std::int32_t kPointerId = 1;

// Asks for the source device, the physical one, because the event's logical device stands for
// several at once. An event without one, or from a kind not listed, such as a touchpad, counts as
// the mouse.
PointerKind KindOf(GdkEvent* event) {
  GdkDevice* device = gdk_event_get_source_device(event);
  if (device == nullptr) {
    return PointerKind::Mouse;
  }
  switch (gdk_device_get_source(device)) {
    case GDK_SOURCE_PEN:
    case GDK_SOURCE_ERASER:
    case GDK_SOURCE_TABLET_PAD:
      return PointerKind::Pen;
    case GDK_SOURCE_TOUCHSCREEN:
      return PointerKind::Touch;
    default:
      return PointerKind::Mouse;
  }
}

// The sequence is read as a number and never dereferenced. Sequence 1 becomes id 3, which keeps
// fingers above the mouse's id 1.
std::int32_t FingerId(GdkEventTouch* event) {
  // Sequences are small distinct numbers for the touches alive at once.
  return kPointerId + 1 + static_cast<std::int32_t>(GPOINTER_TO_INT(event->sequence));
}

}  // namespace

Point Gtk3Pointer::ClientPoint(double x_root, double y_root) const {
  gint origin_x = 0;
  gint origin_y = 0;
  if (GdkWindow* window = gtk_widget_get_window(canvas_)) {
    gdk_window_get_origin(window, &origin_x, &origin_y);
  }
  GtkAllocation canvas{};
  gtk_widget_get_allocation(canvas_, &canvas);
  // Rounding down keeps points just outside outside: -0.4 becomes -1, where a plain cast would
  // give 0 and pass InClientArea.
  return {static_cast<std::int32_t>(std::floor(x_root - origin_x - canvas.x)),
          static_cast<std::int32_t>(std::floor(y_root - origin_y - canvas.y))};
}

void Gtk3Pointer::Moved(GdkEvent* event) {
  double x = 0;
  double y = 0;
  if (gdk_event_get_root_coords(event, &x, &y) == FALSE) {
    return;
  }
  sink_.NativePointerMove({kPointerId, KindOf(event), ClientPoint(x, y)});
}

void Gtk3Pointer::Crossed(GdkEventCrossing* event) {
  // A grab's crossing leaves the pointer where it is.
  if (event->mode != GDK_CROSSING_NORMAL) {
    return;
  }
  // Into a button's own window the pointer is still in the window.
  if (event->type == GDK_LEAVE_NOTIFY && event->detail != GDK_NOTIFY_INFERIOR) {
    sink_.NativePointerLeave(kPointerId);
  } else {
    Moved(reinterpret_cast<GdkEvent*>(event));  // every GdkEvent* struct starts with the union's header
  }
}

// Unlike Moved, this does not check the client area, so a press beside the canvas is still
// reported, possibly with negative coordinates. The result is the sink's own answer.
bool Gtk3Pointer::Pressed(GdkEventButton* event, const ControlSink* target) {
  auto* any = reinterpret_cast<GdkEvent*>(event);
  return sink_.NativePointerDown({kPointerId, KindOf(any), ClientPoint(event->x_root, event->y_root)},
                                 target);
}

bool Gtk3Pointer::Released(GdkEventButton* event) {
  auto* any = reinterpret_cast<GdkEvent*>(event);
  return sink_.NativePointerUp({kPointerId, KindOf(any), ClientPoint(event->x_root, event->y_root)});
}

bool Gtk3Pointer::Touched(GdkEventTouch* event, const ControlSink* target) {
  const PointerReport finger{FingerId(event), PointerKind::Touch, ClientPoint(event->x_root, event->y_root)};
  switch (event->type) {
    case GDK_TOUCH_BEGIN:
      return sink_.NativePointerDown(finger, target);
    case GDK_TOUCH_UPDATE:
      // A move has no verdict from the sink, so the toolkit may go on.
      sink_.NativePointerMove(finger);
      return true;
    case GDK_TOUCH_END:
    // A cancelled touch ends as a release, so the sink is not left with a finger that stays down.
    case GDK_TOUCH_CANCEL:
      return sink_.NativePointerUp(finger);
    default:
      return true;
  }
}

}  // namespace gui::gtk3
