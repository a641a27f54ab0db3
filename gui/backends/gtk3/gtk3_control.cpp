// Buttons and labels: exact geometry from the canvas, fonts as Pango
// attributes, and what happens to a button: presses, releases, clicks.
#include "gui/backends/gtk3/gtk3_control.h"

#include <algorithm>
#include <string>

#include "gui/backends/gtk3/gtk3_canvas.h"
#include "gui/backends/gtk3/gtk3_font.h"

namespace gui::gtk3 {

namespace {

template <class Event>
bool Emulated(Event* event) {
  // Every GdkEvent* struct starts with the union's header.
  return gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event)) != FALSE;
}

// The class the back end's style sheet uses to let the stored size win over
// the theme's minimum sizes.
constexpr const char* kButtonClass = "gui-button";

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

Gtk3Control::Gtk3Control(const ControlSpec& params, ControlSink& sink, GtkWidget* canvas,
                         Gtk3Pointer& pointer)
    : kind_(params.kind), sink_(sink), canvas_(canvas), pointer_(pointer), font_(params.font) {
  widget_ = NewWidget(params);
  if (kind_ == ControlKind::Button) {
    // Moves over the button reach the window, which reports them.
    gtk_widget_add_events(widget_, GDK_POINTER_MOTION_MASK);
    g_signal_connect(widget_, "button-press-event", G_CALLBACK(OnPress), this);
    g_signal_connect(widget_, "button-release-event", G_CALLBACK(OnRelease), this);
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

// Out of view the widget stays visible but unmapped, which ATK reports as
// not showing; mapped again, it reports showing, once.
void Gtk3Control::SetInView(bool in_view) { gtk_widget_set_child_visible(widget_, in_view ? TRUE : FALSE); }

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
  PangoAttrList* attributes = FontAttributes(font_, DrawnEmPixels(font_));
  gtk_label_set_attributes(label, attributes);
  if (attributes != nullptr) {
    pango_attr_list_unref(attributes);
  }
}

// The layer says whether the press may reach the button; one it spends
// (its button moved away) is stopped here, before GTK presses the button.
gboolean Gtk3Control::OnPress(GtkWidget* /*widget*/, GdkEventButton* event, Gtk3Control* self) {
  if (Emulated(event)) {
    return FALSE;  // the touch itself has been reported
  }
  return self->pointer_.Pressed(event, &self->sink_) ? FALSE : TRUE;
}

gboolean Gtk3Control::OnRelease(GtkWidget* /*widget*/, GdkEventButton* event, Gtk3Control* self) {
  if (Emulated(event)) {
    return FALSE;
  }
  return self->pointer_.Released(event) ? FALSE : TRUE;
}

gboolean Gtk3Control::OnTouch(GtkWidget* /*widget*/, GdkEventTouch* event, Gtk3Control* self) {
  return self->pointer_.Touched(event, &self->sink_) ? FALSE : TRUE;
}

gboolean Gtk3Control::OnFocusIn(GtkWidget* /*widget*/, GdkEventFocus* /*event*/, Gtk3Control* self) {
  self->sink_.NativeFocused();
  return FALSE;
}

void Gtk3Control::OnClicked(GtkButton* /*button*/, Gtk3Control* self) { self->sink_.NativeClick(); }

}  // namespace gui::gtk3
