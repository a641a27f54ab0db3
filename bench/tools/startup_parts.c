// Where a bare GTK3 start spends its time, phase by phase, timed inside the
// process: loading and linking before main, gtk_init, the theme (settings
// and style sheets, loaded when the first provider is added), fonts (the
// first layout in the large face: fontconfig, the face, shaping), then the
// window with its controls up to its first draw. Prints key=value pairs in
// milliseconds, wall and CPU.
//
// Usage: startup_parts   (re-runs itself, to time from exec)
#define _GNU_SOURCE
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Times consecutive stretches of one GTK start and prints them on a single line. The parent stamps
// the clock, forks and executes the same program with the stamp as an argument; Child subtracts it
// from its own first reading, which works because processes share the monotonic clock. From then
// on Phase prints the time since the marks in g_wall and g_cpu and moves them, so work counts
// towards the Phase call that follows it.
static double Now(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static double g_wall;
static double g_cpu;

static void Phase(const char* name) {
  const double wall = Now(CLOCK_MONOTONIC);
  const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  printf(" %s_ms=%.3f %s_cpu_ms=%.3f", name, wall - g_wall, name, cpu - g_cpu);
  g_wall = wall;
  g_cpu = cpu;
}

static PangoAttrList* LargeFont(int pixels) {
  PangoFontDescription* description = pango_font_description_from_string("Arial Narrow");
  // An absolute size is in pixels, not points, so screen resolution plays no part: 64 becomes 64 *
  // 1024 = 65536 Pango units.
  pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
  PangoAttrList* list = pango_attr_list_new();
  // The list takes over the attribute, which holds its own copy of the description; the caller
  // owns the returned list.
  pango_attr_list_insert(list, pango_attr_font_desc_new(description));
  pango_attr_list_insert(list, pango_attr_language_new(pango_language_from_string("ru")));
  pango_font_description_free(description);
  return list;
}

// Ends the main loop at the first draw. FALSE lets the signal go on to other handlers.
static gboolean Drawn(GtkWidget* widget, cairo_t* cr, gpointer data) {
  (void)widget;
  (void)cr;
  (void)data;
  gtk_main_quit();
  return FALSE;
}

static void Put(GtkWidget* layout, GtkWidget* child, int x, int y, int w, int h) {
  gtk_widget_set_size_request(child, w, h);
  gtk_layout_put(GTK_LAYOUT(layout), child, x, y);
}

static GtkWidget* Label(const char* text, int pixels) {
  GtkWidget* label = gtk_label_new(text);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_yalign(GTK_LABEL(label), 0);
  if (pixels > 0) {
    PangoAttrList* list = LargeFont(pixels);
    gtk_label_set_attributes(GTK_LABEL(label), list);
    pango_attr_list_unref(list);
  }
  return label;
}

static int Child(double exec_ms) {
  g_wall = Now(CLOCK_MONOTONIC);
  g_cpu = 0;
  printf("before_main_ms=%.3f before_main_cpu_ms=%.3f", g_wall - exec_ms, Now(CLOCK_PROCESS_CPUTIME_ID));
  // Marks CPU time afresh, so that gtk_init is not charged with what ran before main.
  g_cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  gtk_init(NULL, NULL);
  Phase("gtk_init");

  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "button.survey-button { min-width: 0; min-height: 0; }", -1, NULL);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  Phase("theme");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  PangoLayout* layout = gtk_widget_create_pango_layout(window, "Ты дурак?");
  PangoAttrList* list = LargeFont(64);
  pango_layout_set_attributes(layout, list);
  pango_attr_list_unref(list);
  int width = 0;
  int height = 0;
  // Pango lays text out only when asked; asking for the size puts the font work in this phase, not
  // a later one.
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  Phase("fonts");

  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 426, 191);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* fixed = gtk_layout_new(NULL, NULL);
  gtk_layout_set_size(GTK_LAYOUT(fixed), 426, 191);
  gtk_widget_set_size_request(fixed, 426, 191);
  gtk_container_add(GTK_CONTAINER(window), fixed);
  Put(fixed, Label("Ты дурак?", 64), 86, 32, 254, 76);
  Put(fixed, gtk_button_new_with_label("Да"), 86, 136, 75, 25);
  Put(fixed, gtk_button_new_with_label("Нет"), 265, 136, 75, 25);
  // At y 1000, far below the 191 pixels of the layout, this button is created but out of view.
  Put(fixed, gtk_button_new_with_label("Выход"), 176, 1000, 75, 25);
  Put(fixed, Label("created by Tavrendo", 0), 272, 168, 145, 16);
  Put(fixed, Label("Мы и не сомневались!", 48), 8, 1000, 415, 58);
  Phase("widgets");

  // Connected after, so that Drawn runs once the window's own drawing is done.
  g_signal_connect_after(window, "draw", G_CALLBACK(Drawn), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  // Waits until the display has handled the requests sent so far, so their time falls in this
  // phase.
  gdk_display_sync(gdk_display_get_default());
  Phase("show_and_draw");
  printf(" question_width_px=%d\n", width);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--child") == 0) {
    return Child(atof(argv[2]));
  }
  char stamp[64];
  snprintf(stamp, sizeof(stamp), "%.6f", Now(CLOCK_MONOTONIC));
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/proc/self/exe", argv[0], "--child", stamp, (char*)NULL);
    // Reached only if the exec failed; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code and is reported as 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
