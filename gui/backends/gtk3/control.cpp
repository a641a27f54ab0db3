// Buttons and labels: exact geometry from the canvas, fonts as Pango
// attributes, and the pointer and click events a button reports.
#include "gui/backends/gtk3/control.h"

#include <algorithm>
#include <string>

#include "gui/backends/gtk3/canvas.h"
#include "gui/backends/gtk3/font.h"

namespace gui::gtk3 {

namespace {

// The class the back end's style sheet uses to let the stored size win over
// the theme's minimum sizes.
constexpr const char* kButtonClass = "survey-button";

}  // namespace

Control::Control(ControlKind kind, std::string_view name, ControlSink& sink, GtkWidget* canvas, int rank)
    : kind_(kind), sink_(sink), canvas_(canvas) {
  if (kind_ == ControlKind::Button) {
    // The label child comes with the first text.
    widget_ = gtk_button_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(widget_), kButtonClass);
    g_signal_connect(widget_, "enter-notify-event", G_CALLBACK(OnEnter), this);
    g_signal_connect(widget_, "leave-notify-event", G_CALLBACK(OnLeave), this);
    g_signal_connect(widget_, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(widget_, "touch-event", G_CALLBACK(OnTouch), this);
    g_signal_connect(widget_, "clicked", G_CALLBACK(OnClicked), this);
  } else {
    widget_ = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(widget_), 0);
    gtk_label_set_yalign(GTK_LABEL(widget_), 0);
  }
  g_object_ref_sink(widget_);
  gtk_widget_set_name(widget_, std::string(name).c_str());
  gtk_widget_show(widget_);
  CanvasPut(canvas_, widget_, rank);
}

Control::~Control() {
  g_signal_handlers_disconnect_by_data(widget_, this);
  gtk_widget_destroy(widget_);
  g_object_unref(widget_);
}

void Control::SetBounds(const Bounds& bounds) {
  if (bounds.left != bounds_.left || bounds.top != bounds_.top) {
    entered_ = false;
  }
  bounds_ = bounds;
  if (!has_text_) {
    fit_width_ = bounds.width;
  }
  CanvasMove(canvas_, widget_,
             {bounds.left, bounds.top, std::max(bounds.width, 0), std::max(bounds.height, 0)});
}

void Control::SetText(std::string_view utf8) {
  const std::string text(utf8);
  if (kind_ == ControlKind::Button) {
    // Makes a new label child, which has to get the font again.
    gtk_button_set_label(GTK_BUTTON(widget_), text.c_str());
  } else {
    gtk_label_set_text(GTK_LABEL(widget_), text.c_str());
  }
  has_text_ = true;
  ApplyFont();
}

void Control::SetFont(const FontSpec& font) {
  font_ = font;
  // Without a text there is nothing to style yet; SetText applies it.
  if (has_text_) {
    ApplyFont();
  }
}

void Control::SetFocus() { gtk_widget_grab_focus(widget_); }

Extent Control::PreferredSize() const {
  if (kind_ != ControlKind::Label) {
    return {};
  }
  GtkRequisition natural{};
  gtk_widget_get_preferred_size(widget_, nullptr, &natural);
  return {natural.width, natural.height};
}

GtkLabel* Control::TextWidget() const {
  if (kind_ == ControlKind::Label) {
    return GTK_LABEL(widget_);
  }
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget_));
  return child != nullptr && GTK_IS_LABEL(child) ? GTK_LABEL(child) : nullptr;
}

// Where the face fontconfig found is wider than the one asked for, the text
// shrinks until it fits the stored width instead of running out of the
// window.
void Control::ApplyFont() {
  GtkLabel* label = TextWidget();
  if (label == nullptr) {
    return;
  }
  double em = EmPixels(font_, widget_);
  for (int attempt = 0;; ++attempt) {
    PangoAttrList* attributes = FontAttributes(font_, em);
    gtk_label_set_attributes(label, attributes);
    const bool own_font = attributes != nullptr;
    if (own_font) {
      pango_attr_list_unref(attributes);
    }
    if (!own_font || kind_ != ControlKind::Label || !has_text_ || fit_width_ <= 0 || em <= 1 ||
        attempt == 16) {
      return;
    }
    gint width = 0;
    gtk_widget_get_preferred_width(widget_, nullptr, &width);
    if (width <= fit_width_) {
      return;
    }
    // Widths grow about linearly with the size; hinting can leave a pixel
    // over, hence the extra step.
    em = std::max(1.0, std::min(em * fit_width_ / width, em - 0.25));
  }
}

bool Control::Contains(double x_root, double y_root) const {
  GdkWindow* window = gtk_widget_get_window(canvas_);
  if (window == nullptr) {
    return false;
  }
  gint origin_x = 0;
  gint origin_y = 0;
  gdk_window_get_origin(window, &origin_x, &origin_y);
  GtkAllocation canvas{};
  gtk_widget_get_allocation(canvas_, &canvas);
  const double x = x_root - origin_x - canvas.x;
  const double y = y_root - origin_y - canvas.y;
  return x >= bounds_.left && x < bounds_.left + bounds_.width && y >= bounds_.top &&
         y < bounds_.top + bounds_.height;
}

bool Control::PressReaches(double x_root, double y_root) {
  // The button may have been moved away from the press already, before GTK
  // laid it out anew.
  if (!Contains(x_root, y_root)) {
    return false;
  }
  if (!entered_) {
    entered_ = true;
    sink_.NativeMouseEnter();
    return Contains(x_root, y_root);
  }
  return true;
}

// Every arrival of the pointer counts, also the one GDK makes up when the
// button moves under a still pointer: no "already inside" flag gates it. An
// enter queued before the button jumped away is not an arrival at its new
// place.
gboolean Control::OnEnter(GtkWidget* /*widget*/, GdkEventCrossing* event, Control* self) {
  if (event->detail != GDK_NOTIFY_INFERIOR && self->Contains(event->x_root, event->y_root)) {
    self->entered_ = true;
    self->sink_.NativeMouseEnter();
  }
  return FALSE;
}

gboolean Control::OnLeave(GtkWidget* /*widget*/, GdkEventCrossing* event, Control* self) {
  if (event->detail != GDK_NOTIFY_INFERIOR) {
    self->entered_ = false;
  }
  return FALSE;
}

// A press with no enter before it (a touch tap, a window that appeared under
// a still pointer) first reports the enter; it goes on to the button, and
// becomes a click, only if the button is still under the pointer.
gboolean Control::OnPress(GtkWidget* /*widget*/, GdkEventButton* event, Control* self) {
  return self->PressReaches(event->x_root, event->y_root) ? FALSE : TRUE;
}

gboolean Control::OnTouch(GtkWidget* /*widget*/, GdkEventTouch* event, Control* self) {
  if (event->type != GDK_TOUCH_BEGIN) {
    return FALSE;
  }
  return self->PressReaches(event->x_root, event->y_root) ? FALSE : TRUE;
}

void Control::OnClicked(GtkButton* /*button*/, Control* self) { self->sink_.NativeClick(); }

}  // namespace gui::gtk3
