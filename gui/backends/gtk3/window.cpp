// The window's frame, size, placement and close request.
#include "gui/backends/gtk3/window.h"

#include <string>
#include <vector>

#include "gui/backends/gtk3/canvas.h"
#include "gui/backends/gtk3/control.h"

namespace gui::gtk3 {

namespace {

// Buttons lie above labels; among buttons the one created first is on top.
int StackingRank(ControlKind kind, int created) {
  constexpr int kButtons = 1 << 20;
  return kind == ControlKind::Button ? kButtons - created : created;
}

bool Sizeable(FormBorderStyle border) {
  return border == FormBorderStyle::Sizeable || border == FormBorderStyle::SizeToolWin;
}

}  // namespace

Window::Window(const WindowSpec& params, WindowSink& sink)
    : sink_(sink), params_(params), window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)), canvas_(CanvasNew()) {
  gtk_window_set_title(GTK_WINDOW(window_), params_.caption.c_str());
  gtk_window_set_decorated(GTK_WINDOW(window_), params_.border != FormBorderStyle::None);
  gtk_window_set_resizable(GTK_WINDOW(window_), Sizeable(params_.border));
  if (params_.border == FormBorderStyle::ToolWindow || params_.border == FormBorderStyle::SizeToolWin) {
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_UTILITY);
  }
  gtk_container_add(GTK_CONTAINER(window_), canvas_);
  gtk_widget_show(canvas_);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  SetBounds(params_.bounds);
}

Window::~Window() {
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
}

std::unique_ptr<ControlDriver> Window::CreateControl(ControlKind kind, std::string_view name,
                                                     ControlSink& sink) {
  return std::make_unique<Control>(kind, name, sink, canvas_, StackingRank(kind, created_++));
}

void Window::SetTabOrder(std::span<ControlDriver* const> order) {
  std::vector<GtkWidget*> chain;
  for (ControlDriver* driver : order) {
    if (auto* control = dynamic_cast<Control*>(driver)) {
      chain.push_back(control->Widget());
    }
  }
  CanvasSetFocusChain(canvas_, chain);
  first_focus_ = chain.empty() ? nullptr : chain.front();
}

// The outer size is the client size: a frame, where there is one, belongs
// to the window manager.
void Window::SetBounds(const Bounds& bounds) {
  params_.bounds = bounds;
  CanvasSetSize(canvas_, bounds.width, bounds.height);
  gtk_window_set_default_size(GTK_WINDOW(window_), bounds.width, bounds.height);
  if (gtk_widget_get_visible(window_)) {
    gtk_window_resize(GTK_WINDOW(window_), bounds.width, bounds.height);
    if (params_.position == WindowPosition::Designed) {
      gtk_window_move(GTK_WINDOW(window_), bounds.left, bounds.top);
    }
  }
}

void Window::SetCaption(std::string_view utf8) {
  params_.caption = std::string(utf8);
  gtk_window_set_title(GTK_WINDOW(window_), params_.caption.c_str());
}

void Window::Show() {
  PlaceOnScreen();
  gtk_widget_show(window_);
  if (first_focus_ != nullptr) {
    gtk_widget_grab_focus(first_focus_);
  }
  // A new program's window takes the keyboard. Present on a window already
  // shown asks for the focus (and GDK gives it itself where no window
  // manager runs); on a hidden one it would only show it.
  gtk_window_present(GTK_WINDOW(window_));
}

void Window::Hide() { gtk_widget_hide(window_); }

// Centred as integer halves of the free space, on the primary monitor (the
// whole screen for DesktopCenter); the window manager decides for Default.
void Window::PlaceOnScreen() {
  const Bounds& b = params_.bounds;
  GdkRectangle area{};
  GdkDisplay* display = gtk_widget_get_display(window_);
  switch (params_.position) {
    case WindowPosition::Designed:
    case WindowPosition::DefaultSizeOnly:
      gtk_window_move(GTK_WINDOW(window_), b.left, b.top);
      return;
    case WindowPosition::Default:
    case WindowPosition::DefaultPosOnly:
      return;
    case WindowPosition::DesktopCenter: {
      GdkScreen* screen = gtk_widget_get_screen(window_);
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      area = {0, 0, gdk_screen_get_width(screen), gdk_screen_get_height(screen)};
      G_GNUC_END_IGNORE_DEPRECATIONS
      break;
    }
    case WindowPosition::ScreenCenter:
    case WindowPosition::MainFormCenter:
    case WindowPosition::OwnerFormCenter: {
      GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
      if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
      }
      if (monitor == nullptr) {
        return;
      }
      gdk_monitor_get_geometry(monitor, &area);
      break;
    }
  }
  gtk_window_move(GTK_WINDOW(window_), area.x + (area.width - b.width) / 2,
                  area.y + (area.height - b.height) / 2);
}

// The window manager's close goes to the layer, which hides the window and
// ends the loop; GTK must not destroy the window itself.
gboolean Window::OnDelete(GtkWidget* /*widget*/, GdkEvent* /*event*/, Window* self) {
  self->sink_.NativeCloseRequest();
  return TRUE;
}

}  // namespace gui::gtk3
