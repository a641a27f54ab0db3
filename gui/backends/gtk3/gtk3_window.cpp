// The window's frame, size, place on the screen, Tab and close request.
#include "gui/backends/gtk3/gtk3_window.h"

#include <gdk/gdkx.h>
// Xlib's None would hide FormBorderStyle::None.
#undef None

#include <string>

#include "gui/backends/gtk3/gtk3_backend.h"
#include "gui/backends/gtk3/gtk3_canvas.h"
#include "gui/backends/gtk3/gtk3_control.h"
#include "gui/backends/gtk3/gtk3_font.h"

namespace gui::gtk3 {

namespace {

bool Sizeable(FormBorderStyle border) {
  return border == FormBorderStyle::Sizeable || border == FormBorderStyle::SizeToolWin;
}

Bounds FromRectangle(const GdkRectangle& r) { return {r.x, r.y, r.width, r.height}; }

// The time a window is presented at, for a window manager that keeps a new
// window from taking the focus from one used since. GTK's own present sends
// 0, no time at all, until the program has had input: then the launcher's
// start-up notification tells when the person asked for us, and without one
// the X server's clock says now. Wayland takes no time.
guint32 PresentTime(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  if (native == nullptr || !OnXServer()) {
    return GDK_CURRENT_TIME;
  }
  const guint32 last_input = gdk_x11_display_get_user_time(gdk_window_get_display(native));
  return last_input != 0 ? last_input : gdk_x11_get_server_time(native);
}

}  // namespace

Gtk3Window::Gtk3Window(const WindowSpec& params, WindowSink& sink)
    : sink_(sink),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      canvas_(CanvasNew()),
      pointer_(sink, canvas_) {
  gtk_window_set_title(GTK_WINDOW(window_), params.caption.c_str());
  gtk_window_set_decorated(GTK_WINDOW(window_), params.border != FormBorderStyle::None);
  gtk_window_set_resizable(GTK_WINDOW(window_), Sizeable(params.border));
  if (params.border == FormBorderStyle::ToolWindow || params.border == FormBorderStyle::SizeToolWin) {
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_UTILITY);
  }
  gtk_container_add(GTK_CONTAINER(window_), canvas_);
  gtk_widget_show(canvas_);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
  // Every move in the window, over a button too, ends here.
  gtk_widget_add_events(window_, GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK |
                                     GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(window_, "motion-notify-event", G_CALLBACK(OnMotion), this);
  g_signal_connect(window_, "enter-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(window_, "leave-notify-event", G_CALLBACK(OnCrossing), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButton), this);
  g_signal_connect(window_, "button-release-event", G_CALLBACK(OnButton), this);
  SetBounds(params.bounds);
}

Gtk3Window::~Gtk3Window() {
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
}

std::unique_ptr<ControlDriver> Gtk3Window::CreateControl(const ControlSpec& params, ControlSink& sink) {
  return std::make_unique<Gtk3Control>(params, sink, canvas_, pointer_);
}

Extent Gtk3Window::MeasureText(std::string_view utf8, const FontSpec& font) {
  return gtk3::MeasureText(canvas_, std::string(utf8).c_str(), font);
}

CellPerEm Gtk3Window::FaceCellPerEm(const FontSpec& font) { return gtk3::FaceCellPerEm(font, canvas_); }

// The primary monitor, or the first where none is marked primary. A frame is
// the window manager's, and unknown before the window is mapped.
ScreenGeometry Gtk3Window::Screen() {
  ScreenGeometry screen;
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  if (primary == nullptr && count > 0) {
    primary = gdk_display_get_monitor(display, 0);
  }
  GdkRectangle area{};
  if (primary != nullptr) {
    gdk_monitor_get_geometry(primary, &area);
    screen.monitor = FromRectangle(area);
    gdk_monitor_get_workarea(primary, &area);
    screen.work_area = FromRectangle(area);
  }
  GdkRectangle all{};
  for (int i = 0; i < count; ++i) {
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    gdk_rectangle_union(i == 0 ? &area : &all, &area, &all);
  }
  screen.desktop = FromRectangle(all);
  screen.can_place = OnXServer();
  return screen;
}

// The size is the client size: a frame, where there is one, belongs to the
// window manager.
void Gtk3Window::SetBounds(const Bounds& bounds) {
  CanvasSetSize(canvas_, bounds.width, bounds.height);
  gtk_window_set_default_size(GTK_WINDOW(window_), bounds.width, bounds.height);
  if (gtk_widget_get_visible(window_)) {
    gtk_window_resize(GTK_WINDOW(window_), bounds.width, bounds.height);
  }
  gtk_window_move(GTK_WINDOW(window_), bounds.left, bounds.top);
}

void Gtk3Window::SetCaption(std::string_view utf8) {
  gtk_window_set_title(GTK_WINDOW(window_), std::string(utf8).c_str());
}

// A new program's window takes the keyboard. Present on a window already
// shown asks for the focus (and GDK gives it itself where no window manager
// runs); on a hidden one it would only show it.
void Gtk3Window::Show() {
  gtk_widget_show(window_);
  gtk_window_present_with_time(GTK_WINDOW(window_), PresentTime(window_));
}

void Gtk3Window::Hide() { gtk_widget_hide(window_); }

// The window manager's close goes to the layer, which hides the window and
// ends the loop; GTK must not destroy the window itself.
gboolean Gtk3Window::OnDelete(GtkWidget* /*widget*/, GdkEvent* /*event*/, Gtk3Window* self) {
  self->sink_.NativeCloseRequest();
  return TRUE;
}

// Runs before GTK's own focus navigation, which would pick the next control
// by its place on the screen.
gboolean Gtk3Window::OnKey(GtkWidget* /*widget*/, GdkEventKey* event, Gtk3Window* self) {
  const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
      self->sink_.NativeTab(shift);
      return TRUE;
    case GDK_KEY_ISO_Left_Tab:
      self->sink_.NativeTab(true);
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean Gtk3Window::OnMotion(GtkWidget* /*widget*/, GdkEventMotion* event, Gtk3Window* self) {
  self->pointer_.Moved(reinterpret_cast<GdkEvent*>(event));
  return FALSE;
}

gboolean Gtk3Window::OnCrossing(GtkWidget* /*widget*/, GdkEventCrossing* event, Gtk3Window* self) {
  self->pointer_.Crossed(event);
  return FALSE;
}

// A press on no button. One that a button did not take comes here too, but
// the button has reported it already.
gboolean Gtk3Window::OnButton(GtkWidget* widget, GdkEventButton* event, Gtk3Window* self) {
  auto* any = reinterpret_cast<GdkEvent*>(event);
  if (gtk_get_event_widget(any) != widget || gdk_event_get_pointer_emulated(any) != FALSE) {
    return FALSE;
  }
  if (event->type == GDK_BUTTON_PRESS) {
    static_cast<void>(self->pointer_.Pressed(event, nullptr));
  } else if (event->type == GDK_BUTTON_RELEASE) {
    static_cast<void>(self->pointer_.Released(event));
  }
  return FALSE;
}

}  // namespace gui::gtk3
