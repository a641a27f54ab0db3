// Buttons and labels: exact geometry from the canvas, fonts as Pango
// attributes, and the pointer and click events a button reports.
#include "gui/backends/gtk3/gtk3_control.h"

#include <algorithm>
#include <functional>
#include <string>

#include "gui/backends/gtk3/gtk3_canvas.h"
#include "gui/backends/gtk3/gtk3_font.h"

namespace gui::gtk3 {

namespace {

template <class Event>
const GdkEvent* AsEvent(const Event* event) {
  return reinterpret_cast<const GdkEvent*>(event);  // every GdkEvent* struct starts with the union's header
}

// The class the back end's style sheet uses to let the stored size win over
// the theme's minimum sizes.
constexpr const char* kButtonClass = "survey-button";

GtkWidget* NewWidget(const ControlSpec& params) {
  switch (params.kind) {
    case ControlKind::Button: {
      GtkWidget* button = gtk_button_new_with_label(params.text.c_str());
      gtk_style_context_add_class(gtk_widget_get_style_context(button), kButtonClass);
      return button;
    }
    case ControlKind::Label: {
      GtkWidget* label = gtk_label_new(params.text.c_str());
      gtk_label_set_xalign(GTK_LABEL(label), 0);
      gtk_label_set_yalign(GTK_LABEL(label), 0);
      return label;
    }
  }
  return nullptr;
}

}  // namespace

Gtk3Control::Gtk3Control(const ControlSpec& params, ControlSink& sink, GtkWidget* canvas)
    : kind_(params.kind), sink_(sink), canvas_(canvas), font_(params.font) {
  widget_ = NewWidget(params);
  if (kind_ == ControlKind::Button) {
    g_signal_connect(widget_, "enter-notify-event", G_CALLBACK(OnEnter), this);
    g_signal_connect(widget_, "leave-notify-event", G_CALLBACK(OnLeave), this);
    g_signal_connect(widget_, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(widget_, "touch-event", G_CALLBACK(OnTouch), this);
    g_signal_connect(widget_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    g_signal_connect(widget_, "clicked", G_CALLBACK(OnClicked), this);
  }
  gtk_widget_set_can_focus(widget_, params.tab_stop ? TRUE : FALSE);
  g_object_ref_sink(widget_);
  gtk_widget_set_name(widget_, params.name.c_str());
  ApplyFont();
  if (GtkLabel* label = TextWidget(); label != nullptr) {
    WarnIfUncovered(label);
  }
  gtk_widget_show(widget_);
  CanvasPut(canvas_, widget_, params.stacking);
  SetBounds(params.bounds);
}

Gtk3Control::~Gtk3Control() {
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

void Gtk3Control::SetBounds(const Bounds& bounds) {
  if (bounds.left != bounds_.left || bounds.top != bounds_.top) {
    entered_ = false;
  }
  bounds_ = bounds;
  CanvasMove(canvas_, widget_,
             {bounds.left, bounds.top, std::max(bounds.width, 0), std::max(bounds.height, 0)});
}

void Gtk3Control::SetText(std::string_view utf8) {
  const std::string text(utf8);
  switch (kind_) {
    case ControlKind::Button:
      // Makes a new label child, which has to get the font again.
      gtk_button_set_label(GTK_BUTTON(widget_), text.c_str());
      break;
    case ControlKind::Label:
      gtk_label_set_text(GTK_LABEL(widget_), text.c_str());
      break;
  }
  ApplyFont();
}

void Gtk3Control::SetFont(const FontSpec& font) {
  font_ = font;
  ApplyFont();
}

void Gtk3Control::SetFocus() { gtk_widget_grab_focus(widget_); }

GtkLabel* Gtk3Control::TextWidget() const {
  switch (kind_) {
    case ControlKind::Button: {
      GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget_));
      return child != nullptr && GTK_IS_LABEL(child) ? GTK_LABEL(child) : nullptr;
    }
    case ControlKind::Label:
      return GTK_LABEL(widget_);
  }
  return nullptr;
}

void Gtk3Control::ApplyFont() {
  GtkLabel* label = TextWidget();
  if (label == nullptr) {
    return;
  }
  PangoAttrList* attributes = FontAttributes(font_, DrawnEmPixels(font_, widget_));
  gtk_label_set_attributes(label, attributes);
  if (attributes != nullptr) {
    pango_attr_list_unref(attributes);
  }
}

bool Gtk3Control::Contains(double x_root, double y_root) const {
  GdkWindow* window = gtk_widget_get_window(canvas_);
  if (window == nullptr) {
    return false;
  }
  gint origin_x = 0;
  gint origin_y = 0;
  gdk_window_get_origin(window, &origin_x, &origin_y);
  return ContainsInWindow(x_root - origin_x, y_root - origin_y);
}

bool Gtk3Control::ContainsInWindow(double x, double y) const {
  GtkAllocation canvas{};
  gtk_widget_get_allocation(canvas_, &canvas);
  x -= canvas.x;
  y -= canvas.y;
  return x >= bounds_.left && x < bounds_.left + bounds_.width && y >= bounds_.top &&
         y < bounds_.top + bounds_.height;
}

// Where the pointer is now, not where it was when the event was made: an
// event queued before the button jumped away, or before the window manager
// moved the window into place, still carries the old coordinates.
bool Gtk3Control::PointerOnButton(GdkDevice* device) const {
  GdkWindow* window = gtk_widget_get_window(canvas_);
  if (window == nullptr || device == nullptr) {
    return false;
  }
  double x = 0;
  double y = 0;
  gdk_window_get_device_position_double(window, device, &x, &y, nullptr);
  return ContainsInWindow(x, y);
}

bool Gtk3Control::PressReaches(const std::function<bool()>& on_button) {
  // The button may have been moved away from the press already, before GTK
  // laid it out anew.
  if (!on_button()) {
    return false;
  }
  if (!entered_) {
    entered_ = true;
    sink_.NativeMouseEnter();
    return on_button();
  }
  return true;
}

// Every arrival of the pointer counts, also the one GDK makes up when the
// button moves under a still pointer: no "already inside" flag gates it. An
// enter queued before the button jumped away is not an arrival at its new
// place.
gboolean Gtk3Control::OnEnter(GtkWidget* /*widget*/, GdkEventCrossing* event, Gtk3Control* self) {
  if (event->detail != GDK_NOTIFY_INFERIOR && self->PointerOnButton(gdk_event_get_device(AsEvent(event)))) {
    self->entered_ = true;
    self->sink_.NativeMouseEnter();
  }
  return FALSE;
}

gboolean Gtk3Control::OnLeave(GtkWidget* /*widget*/, GdkEventCrossing* event, Gtk3Control* self) {
  if (event->detail != GDK_NOTIFY_INFERIOR) {
    self->entered_ = false;
  }
  return FALSE;
}

// A press with no enter before it (a touch tap, a window that appeared under
// a still pointer) first reports the enter; it goes on to the button, and
// becomes a click, only if the button is still under the pointer.
gboolean Gtk3Control::OnPress(GtkWidget* /*widget*/, GdkEventButton* event, Gtk3Control* self) {
  GdkDevice* device = gdk_event_get_device(AsEvent(event));
  return self->PressReaches([self, device] { return self->PointerOnButton(device); }) ? FALSE : TRUE;
}

gboolean Gtk3Control::OnTouch(GtkWidget* /*widget*/, GdkEventTouch* event, Gtk3Control* self) {
  if (event->type != GDK_TOUCH_BEGIN) {
    return FALSE;
  }
  // A touch point is not the pointer: its own coordinates are all there is.
  const double x = event->x_root;
  const double y = event->y_root;
  return self->PressReaches([self, x, y] { return self->Contains(x, y); }) ? FALSE : TRUE;
}

gboolean Gtk3Control::OnFocusIn(GtkWidget* /*widget*/, GdkEventFocus* /*event*/, Gtk3Control* self) {
  self->sink_.NativeFocused();
  return FALSE;
}

void Gtk3Control::OnClicked(GtkButton* /*button*/, Gtk3Control* self) { self->sink_.NativeClick(); }

}  // namespace gui::gtk3
