// The contract's view of the GTK3 back end: GDK's own geometry, stacking
// and focus, and the real pointer and keyboard through the XTest extension.
// Ours first: Xlib's macros (None, Bool) would rename what the layer declares.
// clang-format off
#include "display_view.h"
#include "gui/non_copyable.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// clang-format on

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace contract {

namespace {

// Where the X server put each top-level window when it mapped it, heard on
// a connection of its own: selecting on the root window through GDK's would
// take the root's events GDK asked for.
class MapWatch : private gui::NonCopyable {
 public:
  MapWatch() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr) {
      XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
      XSync(display_, False);
    }
  }
  ~MapWatch() {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
  }

  std::optional<gui::Bounds> FirstMapped(::Window window);

 private:
  Display* display_;
  std::map<::Window, gui::Bounds> now_;
  std::map<::Window, gui::Bounds> first_mapped_;
};

// The events come in the order the server carried the requests out, so the
// place last configured is the one the window was mapped at.
std::optional<gui::Bounds> MapWatch::FirstMapped(::Window window) {
  if (display_ == nullptr) {
    return std::nullopt;
  }
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event{};
    XNextEvent(display_, &event);
    if (event.type == CreateNotify) {
      const XCreateWindowEvent& e = event.xcreatewindow;
      now_[e.window] = {e.x, e.y, e.width, e.height};
    } else if (event.type == ConfigureNotify) {
      const XConfigureEvent& e = event.xconfigure;
      now_[e.window] = {e.x, e.y, e.width, e.height};
    } else if (event.type == MapNotify && now_.contains(event.xmap.window)) {
      first_mapped_.try_emplace(event.xmap.window, now_[event.xmap.window]);
    }
  }
  const auto it = first_mapped_.find(window);
  return it != first_mapped_.end() ? std::optional(it->second) : std::nullopt;
}

class Gtk3View final : public DisplayView {
 public:
  Gtk3View() : display_(gdk_x11_display_get_xdisplay(gdk_display_get_default())) {}
  ~Gtk3View() override { Forget(); }

  std::optional<gui::Bounds> WindowPlace() override;
  std::optional<gui::Bounds> OuterRect() override;
  std::optional<gui::Bounds> ControlRect(std::string_view name) override;
  std::optional<gui::Bounds> FirstShownPlace() override;
  // ATK's "showing", the state a reader takes for in its view.
  std::optional<bool> Exposed(std::string_view name) override;
  // GTK moves a widget in its next layout pass, after the handler that
  // asked for the move and the change of state alike: a reader never sees
  // their order.
  [[nodiscard]] bool TellsPlaceAtExposureChange() const override { return false; }
  std::optional<gui::Bounds> PlaceAtExposureChange(std::string_view /*name*/) override {
    return std::nullopt;
  }
  std::vector<std::string> StackingOrder() override;
  std::string ButtonAt(Point client) override;
  std::string Focused() override;
  void PointerTo(Point client) override;
  void Press() override;
  // XTest has no touch: its press always follows a move of the pointer.
  [[nodiscard]] bool Tap(Point /*client*/) override { return false; }
  void Tab(bool backwards) override;
  // The message dialog's title and the labels of its message area, read
  // from a timeout that runs inside the dialog's own loop, then its button
  // clicked.
  std::optional<ShownMessage> ReadMessage(const std::function<void()>& show) override;

 private:
  void Pump() override;
  void Pause() override { g_usleep(2000); }
  bool TakeShown(std::string_view caption) override;
  [[nodiscard]] GtkWidget* Canvas() const;
  [[nodiscard]] GtkWidget* Child(std::string_view name) const;
  void Forget();

  Display* display_;
  MapWatch maps_;
  GtkWidget* window_ = nullptr;
  // The accessible objects read so far, kept while the window is.
  std::map<std::string, AtkObject*, std::less<>> accessibles_;
};

// An untitled window has a null title, which must be ruled out before the comparison builds a
// string_view from it. The loop runs to the end, so of several matches the last in GTK's list
// wins. The list's nodes are freed here, the windows are not.
GtkWidget* FindToplevel(std::string_view caption) {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* l = toplevels; l != nullptr; l = l->next) {
    GtkWindow* window = GTK_WINDOW(l->data);
    const char* title = gtk_window_get_title(window);
    if (title != nullptr && caption == title && gtk_widget_get_visible(GTK_WIDGET(window))) {
      found = GTK_WIDGET(window);
    }
  }
  g_list_free(toplevels);
  return found;
}

void Gtk3View::Pump() {
  // Waits until the server has handled what was sent, so the events it caused are queued before
  // GTK is asked for pending ones. False keeps those events; True would discard them.
  XSync(display_, False);
  while (gtk_events_pending()) {
    gtk_main_iteration_do(FALSE);
  }
}

bool Gtk3View::TakeShown(std::string_view caption) {
  Forget();
  GtkWidget* window = FindToplevel(caption);
  GdkWindow* native = window != nullptr ? gtk_widget_get_window(window) : nullptr;
  window_ = native != nullptr && gdk_window_is_viewable(native) ? window : nullptr;
  return window_ != nullptr;
}

void Gtk3View::Forget() {
  for (auto& [name, accessible] : accessibles_) {
    g_object_unref(accessible);
  }
  accessibles_.clear();
}

GtkWidget* Gtk3View::Canvas() const {
  return window_ != nullptr ? gtk_bin_get_child(GTK_BIN(window_)) : nullptr;
}

// Looks at the canvas's direct children only, and the last one with the name wins. The list is a
// copy whose nodes must be freed; the widgets stay the container's.
GtkWidget* Gtk3View::Child(std::string_view name) const {
  GtkWidget* canvas = Canvas();
  if (canvas == nullptr) {
    return nullptr;
  }
  GList* children = gtk_container_get_children(GTK_CONTAINER(canvas));
  GtkWidget* found = nullptr;
  for (GList* l = children; l != nullptr; l = l->next) {
    if (name == gtk_widget_get_name(GTK_WIDGET(l->data))) {
      found = GTK_WIDGET(l->data);
    }
  }
  g_list_free(children);
  return found;
}

std::optional<gui::Bounds> Gtk3View::WindowPlace() {
  GdkWindow* native = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
  if (native == nullptr) {
    return std::nullopt;
  }
  gint x = 0;
  gint y = 0;
  // The root origin is the frame's corner, while width and height leave the frame out. With a
  // 400x300 client, 5 pixel borders and a 30 pixel title bar at 100,100, this gives
  // 100,100,400,300 and OuterRect gives 100,100,410,335.
  gdk_window_get_root_origin(native, &x, &y);
  return gui::Bounds{x, y, gdk_window_get_width(native), gdk_window_get_height(native)};
}

std::optional<gui::Bounds> Gtk3View::OuterRect() {
  GdkWindow* native = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
  if (native == nullptr) {
    return std::nullopt;
  }
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  return gui::Bounds{frame.x, frame.y, frame.width, frame.height};
}

std::optional<gui::Bounds> Gtk3View::FirstShownPlace() {
  GdkWindow* native = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
  return native != nullptr ? maps_.FirstMapped(gdk_x11_window_get_xid(native)) : std::nullopt;
}

std::optional<bool> Gtk3View::Exposed(std::string_view name) {
  auto kept = accessibles_.find(name);
  if (kept == accessibles_.end()) {
    GtkWidget* child = Child(name);
    AtkObject* accessible = child != nullptr ? gtk_widget_get_accessible(child) : nullptr;
    if (accessible == nullptr) {
      return std::nullopt;
    }
    kept = accessibles_.emplace(std::string(name), ATK_OBJECT(g_object_ref(accessible))).first;
  }
  AtkStateSet* states = atk_object_ref_state_set(kept->second);
  if (states == nullptr) {
    return std::nullopt;
  }
  const bool showing = atk_state_set_contains_state(states, ATK_STATE_SHOWING) != FALSE;
  g_object_unref(states);
  return showing;
}

// A button's input window is the only native part of any control; labels
// draw on the window itself, below every child window.
std::vector<std::string> Gtk3View::StackingOrder() {
  GdkWindow* native = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
  std::vector<std::string> names;
  if (native == nullptr) {
    return names;
  }
  GList* children = gdk_window_get_children(native);
  for (GList* l = children; l != nullptr; l = l->next) {
    // GTK stores the owning widget as a GDK window's user data; windows without one are left out.
    // Hidden windows are still listed, unlike in ButtonAt.
    gpointer owner = nullptr;
    gdk_window_get_user_data(static_cast<GdkWindow*>(l->data), &owner);
    if (owner != nullptr && GTK_IS_WIDGET(owner)) {
      names.emplace_back(gtk_widget_get_name(GTK_WIDGET(owner)));
    }
  }
  g_list_free(children);
  return names;
}

std::optional<gui::Bounds> Gtk3View::ControlRect(std::string_view name) {
  GtkWidget* child = Child(name);
  if (child == nullptr) {
    return std::nullopt;
  }
  // A found child implies a canvas, so Canvas() is not null here. Both allocations are taken as
  // relative to the same GDK window: a canvas at 0,40 and a child at 10,50 give 10,10.
  GtkAllocation canvas{};
  gtk_widget_get_allocation(Canvas(), &canvas);
  GtkAllocation own{};
  gtk_widget_get_allocation(child, &own);
  return gui::Bounds{own.x - canvas.x, own.y - canvas.y, own.width, own.height};
}

// GDK keeps a window's children topmost first and gives the pointer to the
// first visible one under it; a button's input window is the only native
// part of any control.
std::string Gtk3View::ButtonAt(Point client) {
  GdkWindow* native = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
  if (native == nullptr) {
    return "";
  }
  GtkAllocation canvas{};
  gtk_widget_get_allocation(Canvas(), &canvas);
  // The reverse of ControlRect: from canvas coordinates back to those of the GDK window, in which
  // the child windows are placed.
  const int x = client.x + canvas.x;
  const int y = client.y + canvas.y;
  if (x < 0 || y < 0 || x >= gdk_window_get_width(native) || y >= gdk_window_get_height(native)) {
    return "";
  }
  GList* children = gdk_window_get_children(native);
  std::string hit;
  for (GList* l = children; l != nullptr; l = l->next) {
    auto* child = static_cast<GdkWindow*>(l->data);
    gint left = 0;
    gint top = 0;
    gdk_window_get_position(child, &left, &top);
    // Right and bottom edges are exclusive: a window at left 10 and 80 wide holds x from 10 to 89.
    if (!gdk_window_is_visible(child) || x < left || y < top || x >= left + gdk_window_get_width(child) ||
        y >= top + gdk_window_get_height(child)) {
      continue;
    }
    gpointer owner = nullptr;
    gdk_window_get_user_data(child, &owner);
    if (owner != nullptr && GTK_IS_BUTTON(owner)) {
      hit = gtk_widget_get_name(GTK_WIDGET(owner));
    }
    // The first visible window at the point decides, even if it is no button; going on would
    // report a button that is covered there.
    break;
  }
  g_list_free(children);
  return hit;
}

std::string Gtk3View::Focused() {
  // This is the focus widget the toplevel remembers, which it keeps even while another window has
  // the keyboard.
  GtkWidget* focus = window_ != nullptr ? gtk_window_get_focus(GTK_WINDOW(window_)) : nullptr;
  return focus != nullptr ? gtk_widget_get_name(focus) : "";
}

void Gtk3View::PointerTo(Point client) {
  GdkWindow* native = window_ != nullptr ? gtk_widget_get_window(window_) : nullptr;
  if (native == nullptr) {
    return;
  }
  gint x = 0;
  gint y = 0;
  // Unlike the root origin in WindowPlace, this is the corner inside the frame. With the frame at
  // 100,100, a 5 pixel border and a 30 pixel title bar it is 105,130, so client point 10,20 in a
  // canvas at 0,0 becomes 115,150.
  gdk_window_get_origin(native, &x, &y);
  GtkAllocation canvas{};
  gtk_widget_get_allocation(Canvas(), &canvas);
  // Screen -1 stands for the one the pointer is on.
  XTestFakeMotionEvent(display_, -1, x + canvas.x + client.x, y + canvas.y + client.y, CurrentTime);
  XSync(display_, False);
}

// The server applies the button wherever its pointer is, so PointerTo has to come first. Press and
// release are both sent before GTK handles either.
void Gtk3View::Press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void Gtk3View::Tab(bool backwards) {
  // XTest takes keycodes, so the keysyms are translated through the current keyboard mapping. The
  // keys go to whichever window has the X input focus, not necessarily window_.
  const KeyCode tab = XKeysymToKeycode(display_, XK_Tab);
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (backwards) {
    XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  }
  XTestFakeKeyEvent(display_, tab, True, CurrentTime);
  XTestFakeKeyEvent(display_, tab, False, CurrentTime);
  // Shift must go down before Tab and come up after it; left down, it would alter all later input.
  if (backwards) {
    XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  }
  XSync(display_, False);
}

// A message dialog on the screen, if one is.
GtkWidget* ShownMessageDialog() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* l = toplevels; l != nullptr; l = l->next) {
    auto* window = GTK_WIDGET(l->data);
    if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window)) {
      found = window;
    }
  }
  g_list_free(toplevels);
  return found;
}

struct MessageRead {
  std::optional<ShownMessage> shown;
  int tries = 0;
};

gboolean ReadAndDismiss(gpointer data) {
  auto& read = *static_cast<MessageRead*>(data);
  GtkWidget* dialog = ShownMessageDialog();
  // The dialog's loop may take a moment to draw it; it never goes unread.
  if (dialog == nullptr) {
    return ++read.tries < 250 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
  ShownMessage shown;
  const char* title = gtk_window_get_title(GTK_WINDOW(dialog));
  shown.title = title != nullptr ? title : "";
  GList* parts = gtk_container_get_children(
      GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))));
  for (GList* l = parts; l != nullptr; l = l->next) {
    if (GTK_IS_LABEL(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      if (!shown.text.empty()) {
        shown.text += '\n';
      }
      shown.text += gtk_label_get_text(GTK_LABEL(l->data));
    }
  }
  g_list_free(parts);
  read.shown = shown;
  GtkWidget* close = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  if (close != nullptr) {
    gtk_button_clicked(GTK_BUTTON(close));
  }
  return G_SOURCE_REMOVE;
}

std::optional<ShownMessage> Gtk3View::ReadMessage(const std::function<void()>& show) {
  MessageRead read;
  const guint source = g_timeout_add(20, &ReadAndDismiss, &read);
  show();
  // Still waiting where no dialog ever came.
  if (!read.shown && read.tries < 250) {
    g_source_remove(source);
  }
  return read.shown;
}

}  // namespace

// GTK routes keys in gtk_main_do_event, which every iteration runs.
std::unique_ptr<NativeView> MakeNativeView(gui::Backend& /*backend*/) { return std::make_unique<Gtk3View>(); }

}  // namespace contract
