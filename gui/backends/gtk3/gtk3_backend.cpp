// The GTK3 back end: display connection, style sheet, event loop, the
// error dialog and the resources compiled into the program.
#include "gui/backends/gtk3/gtk3_backend.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/backends/gtk3/gtk3_icon.h"
#include "gui/backends/gtk3/gtk3_seatless.h"
#include "gui/backends/gtk3/gtk3_window.h"
#include "gui/error.h"
#include "gui/platform.h"

namespace gui {

std::unique_ptr<Backend> PlatformBackend() { return std::make_unique<gtk3::Gtk3Backend>(); }

std::uint32_t PlatformTickCount() { return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000); }

std::string_view PlatformProgramName() { return program_invocation_short_name; }

}  // namespace gui

namespace gui::gtk3 {

namespace {

// Stored sizes win over the theme's minimum sizes; scoped to our buttons so
// dialogs keep the theme's look.
constexpr const char* kStyleSheet = "button.gui-button { min-width: 0; min-height: 0; padding: 0 4px; }";

// X11 first, also under Wayland's X server: only there may a window place
// itself, which centring needs. "*" is GTK's own order after that.
constexpr const char* kBackends = "x11,*";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The displays GDK was asked for, in the order it tries them: GDK_BACKEND
// when set, else our list. Where "*" only falls back, a Wayland display
// counts only if one is named; GDK's defaults are what it tries unnamed.
std::string NoDisplayMessage() {
  const std::string asked = Env("GDK_BACKEND");
  const std::string x = Env("DISPLAY");
  const std::string wayland = Env("WAYLAND_DISPLAY");
  std::vector<std::string> tried;
  std::vector<std::string> reasons;
  const auto add = [](std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
      list.push_back(item);
    }
  };
  const std::string list = asked.empty() ? std::string(kBackends) : asked;
  std::string_view backends = list;
  while (!backends.empty()) {
    const std::size_t comma = backends.find(',');
    const std::string_view name = backends.substr(0, comma);
    backends = comma == std::string_view::npos ? std::string_view() : backends.substr(comma + 1);
    const bool any = name == "*";
    if (name == "wayland" || (any && !wayland.empty())) {
      add(tried, "Wayland display \"" + (wayland.empty() ? std::string("wayland-0") : wayland) + "\"");
    }
    if (name == "x11" || any) {
      if (!x.empty()) {
        add(tried, "X display \"" + x + "\"");
      } else if (!any) {
        add(reasons, "DISPLAY is not set");
      }
    }
    if (name == "broadway") {
      const std::string broadway = Env("BROADWAY_DISPLAY");
      add(tried, "Broadway display \"" + (broadway.empty() ? std::string(":0") : broadway) + "\"");
    }
    if (!any && name != "x11" && name != "wayland" && name != "broadway") {
      add(reasons, "GTK has no backend \"" + std::string(name) + "\"");
    }
  }
  if (tried.empty()) {
    if (asked.empty()) {
      return "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set.";
    }
    std::string message = "Cannot open a display with GDK_BACKEND \"" + asked + "\": ";
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      message += (i == 0 ? "" : "; ") + reasons[i];
    }
    return message + ".";
  }
  std::string message = "Cannot open ";
  for (std::size_t i = 0; i < tried.size(); ++i) {
    message += (i == 0 ? "" : i + 1 == tried.size() ? " or " : ", ") + tried[i];
  }
  return message + (asked.empty() ? "" : " (GDK_BACKEND is \"" + asked + "\")") + ".";
}

// Set once before a handler can run; read only by them. Made whole
// beforehand: the handlers run inside Xlib's and GLib's C code, where an
// allocation that failed could only throw into it, and the program would
// abort instead of ending with code 1.
std::string& LostDisplayLine() {
  static std::string line;
  return line;
}

bool& LostWaylandDisplay() {
  static bool wayland = false;
  return wayland;
}

bool& XServer() {
  static bool x_server = false;
  return x_server;
}

// The display went away: nothing of the window is left to close, so the
// program says why it ends and ends with a failure.
[[noreturn]] void LostDisplay() {
  PlatformWriteError(LostDisplayLine());
  _exit(EXIT_FAILURE);
}

int LostXDisplay(Display* /*display*/) { LostDisplay(); }

// GDK's Wayland side says it lost its compositor in a message of its own,
// naming no display, and ends the program itself right after. Its messages
// are structured: only a writer sees them.
GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  if (LostWaylandDisplay() && (level & G_LOG_LEVEL_MESSAGE) != 0) {
    std::string_view domain;
    std::string_view text;
    for (gsize i = 0; i < count; ++i) {
      const std::string_view key = fields[i].key;
      const auto* value = static_cast<const char*>(fields[i].value);
      if (value != nullptr && fields[i].length < 0 && key == "GLIB_DOMAIN") {
        domain = value;
      } else if (value != nullptr && fields[i].length < 0 && key == "MESSAGE") {
        text = value;
      }
    }
    if (domain == "Gdk") {
      for (const std::string_view lost : {"Error reading events from display", "Error flushing display",
                                          "dispatching to Wayland display"}) {
        if (text.find(lost) != std::string_view::npos) {
          LostDisplay();
        }
      }
    }
  }
  return g_log_writer_default(level, fields, count, data);
}

}  // namespace

bool OnXServer() { return XServer(); }

void Gtk3Backend::Initialize() {
  if (initialized_) {
    return;
  }
  gdk_set_allowed_backends(kBackends);
  g_set_prgname(std::string(PlatformProgramName()).c_str());
  QuietSeatlessKeymap();
  // GLib takes a writer once per process; a back end may come up more than once.
  static const bool writer = (g_log_set_writer_func(&WriteLog, nullptr, nullptr), true);
  static_cast<void>(writer);
  if (!gtk_init_check(nullptr, nullptr)) {
    throw Error(NoDisplayMessage());
  }
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyleSheet, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  GdkDisplay* display = gdk_display_get_default();
  XServer() = GDK_IS_X11_DISPLAY(display);
  const auto lost = [&](const char* kind) {
    LostDisplayLine() = MessageLine("lost the connection to the " + std::string(kind) + " display \"" +
                                    gdk_display_get_name(display) + "\".");
  };
  if (XServer()) {
    lost("X");
    XSetIOErrorHandler(&LostXDisplay);
  } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
    lost("Wayland");
    LostWaylandDisplay() = true;
  }
  SetDefaultIcon(FindResource("MAINICON"));
  initialized_ = true;
}

std::unique_ptr<WindowDriver> Gtk3Backend::CreateWindow(const WindowSpec& params, WindowSink& sink) {
  return std::make_unique<Gtk3Window>(params, sink);
}

void Gtk3Backend::Run() {
  if (!quit_) {
    gtk_main();
  }
}

// Safe before the loop runs: Run then returns at once.
void Gtk3Backend::Quit() {
  quit_ = true;
  if (gtk_main_level() > 0) {
    gtk_main_quit();
  }
}

void Gtk3Backend::ShowError(std::string_view title, std::string_view message) {
  if (!initialized_) {
    return;
  }
  const std::string text(message);
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                                             "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// GTK draws text at the screen's font resolution (Xft.dpi, GDK_DPI_SCALE)
// and everything else in logical pixels; GDK_SCALE grows both alike and
// leaves the resolution at 96.
double Gtk3Backend::TextScale() const {
  GdkScreen* screen = gdk_screen_get_default();
  const double dpi = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

}  // namespace gui::gtk3
