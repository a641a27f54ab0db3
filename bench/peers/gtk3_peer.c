// Bare GTK3 peer: the survey window's content built straight on GTK, with no
// layer of ours, so start-up, memory and idle cost have a baseline.
#include <gtk/gtk.h>

// The same sheet the program's back end loads, so both pay the same theme cost.
static const char kStyleSheet[] = "button.survey-button { min-width: 0; min-height: 0; padding: 0 4px; }";

// Builds one undecorated window of fixed size, places three labels and three buttons at pixel
// coordinates, and runs the GTK main loop until the window is closed or the exit button is
// clicked. The style sheet is installed before any widget exists, then the two add helpers fill a
// single layout container. Two children sit at y = 1000, far below the 191 pixel height, so they
// exist without being visible.
enum { kWidth = 426, kHeight = 191 };

static void SetFont(GtkLabel* label, int em_pixels) {
  PangoFontDescription* description = pango_font_description_from_string("Arial Narrow");
  // An absolute size is given in Pango units, so 64 pixels are passed as 64 * 1024 = 65536. A size
  // in points would change with the screen's resolution.
  pango_font_description_set_absolute_size(description, em_pixels * PANGO_SCALE);
  PangoAttrList* list = pango_attr_list_new();
  pango_attr_list_insert(list, pango_attr_font_desc_new(description));
  pango_attr_list_insert(list, pango_attr_language_new(pango_language_from_string("ru")));
  gtk_label_set_attributes(label, list);
  // The label holds its own reference to the list and the font attribute its own copy of the
  // description, so both local ones are released here.
  pango_attr_list_unref(list);
  pango_font_description_free(description);
}

static GtkWidget* AddLabel(GtkWidget* layout, const char* text, int x, int y, int w, int h, int em_pixels) {
  GtkWidget* label = gtk_label_new(text);
  // Zero alignment puts the text at the top left of its box; GTK would centre it otherwise.
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_yalign(GTK_LABEL(label), 0);
  if (em_pixels > 0) {
    SetFont(GTK_LABEL(label), em_pixels);
  }
  gtk_widget_set_size_request(label, w, h);
  gtk_layout_put(GTK_LAYOUT(layout), label, x, y);
  return label;
}

static GtkWidget* AddButton(GtkWidget* layout, const char* text, int x, int y) {
  GtkWidget* button = gtk_button_new_with_label(text);
  gtk_style_context_add_class(gtk_widget_get_style_context(button), "survey-button");
  // A size request is a minimum, so the button gets down to 75 x 25 because the style sheet
  // removes the theme's larger minimum.
  gtk_widget_set_size_request(button, 75, 25);
  gtk_layout_put(GTK_LAYOUT(layout), button, x, y);
  return button;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyleSheet, -1, NULL);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Соц. опрос");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "delete-event", G_CALLBACK(gtk_main_quit), NULL);

  // A layout's size ignores its children, so the parked ones do not make
  // the window taller.
  GtkWidget* layout = gtk_layout_new(NULL, NULL);
  gtk_layout_set_size(GTK_LAYOUT(layout), kWidth, kHeight);
  // A window that cannot be resized shrinks to what its content asks for, so this request is what
  // fixes the visible size.
  gtk_widget_set_size_request(layout, kWidth, kHeight);
  gtk_container_add(GTK_CONTAINER(window), layout);

  AddLabel(layout, "Ты дурак?", 86, 32, 254, 76, 64);
  GtkWidget* yes = AddButton(layout, "Да", 86, 136);
  AddButton(layout, "Нет", 265, 136);
  GtkWidget* exit_button = AddButton(layout, "Выход", 176, 1000);
  AddLabel(layout, "created by Tavrendo", 272, 168, 145, 16, 0);
  AddLabel(layout, "Мы и не сомневались!", 8, 1000, 415, 58, 48);
  g_signal_connect(exit_button, "clicked", G_CALLBACK(gtk_main_quit), NULL);

  // GTK3 widgets start hidden, children included.
  gtk_widget_show_all(window);
  gtk_window_set_focus(GTK_WINDOW(window), yes);
  gtk_main();
  return 0;
}
