// A Wayland display without a seat: no pointer, no keyboard.
#include "gui/backends/gtk3/gtk3_seatless.h"

#include <gtk/gtk.h>

#include <string_view>

namespace gui::gtk3 {

namespace {

constexpr std::string_view kNoSeat = "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed";

// While GDK opens the display there is no default display yet, and the seats
// are already known: a seat would be the default one.
bool Seatless() {
  GdkDisplay* display = gdk_display_get_default();
  return display == nullptr || gdk_display_get_default_seat(display) == nullptr;
}

void Filter(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer /*data*/) {
  if (message != nullptr && kNoSeat == message && Seatless()) {
    return;
  }
  g_log_default_handler(domain, level, message, nullptr);
}

}  // namespace

void QuietSeatlessKeymap() { g_log_set_handler("Gdk", G_LOG_LEVEL_CRITICAL, &Filter, nullptr); }

}  // namespace gui::gtk3
