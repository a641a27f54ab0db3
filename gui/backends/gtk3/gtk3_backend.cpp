// The GTK3 back end: display connection, style sheet, event loop, the
// error dialog and the resources compiled into the program.
#include "gui/backends/gtk3/gtk3_backend.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gui/backends/gtk3/gtk3_icon.h"
#include "gui/backends/gtk3/gtk3_seatless.h"
#include "gui/backends/gtk3/gtk3_window.h"
#include "gui/error.h"
#include "gui/platform.h"

namespace gui {

std::unique_ptr<Backend> PlatformBackend() { return std::make_unique<gtk3::Gtk3Backend>(); }

std::uint32_t PlatformTickCount() { return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000); }

}  // namespace gui

namespace gui::gtk3 {

namespace {

// Stored sizes win over the theme's minimum sizes; scoped to our buttons so
// dialogs keep the theme's look.
constexpr const char* kStyleSheet = "button.survey-button { min-width: 0; min-height: 0; padding: 0 4px; }";

std::string DisplayName() {
  if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
    return display;
  }
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0') {
    return wayland;
  }
  return {};
}

// Set once before the handler can run; read only by it.
std::string& LostDisplayName() {
  static std::string name;
  return name;
}

// The X server went away: nothing of the window is left to close, so the
// program says why it ends and ends with a failure.
int LostDisplay(Display* /*display*/) {
  static_cast<void>(std::fprintf(stderr, "%s: lost the connection to the display \"%s\".\n",
                                 program_invocation_short_name, LostDisplayName().c_str()));
  static_cast<void>(std::fflush(stderr));
  _exit(EXIT_FAILURE);
}

}  // namespace

void Gtk3Backend::Initialize() {
  if (initialized_) {
    return;
  }
  // X11 first, also under Wayland's X server: only there may a window
  // place itself, which centring needs.
  gdk_set_allowed_backends("x11,*");
  g_set_prgname(program_invocation_short_name);
  QuietSeatlessKeymap();
  if (!gtk_init_check(nullptr, nullptr)) {
    const std::string name = DisplayName();
    throw Error(name.empty() ? "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set."
                             : "Cannot open display \"" + name + "\".");
  }
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyleSheet, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  if (GdkDisplay* display = gdk_display_get_default(); GDK_IS_X11_DISPLAY(display)) {
    LostDisplayName() = gdk_display_get_name(display);
    XSetIOErrorHandler(&LostDisplay);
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
