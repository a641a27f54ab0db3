// A button or label of a window, as a GTK widget on the window's canvas.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

#include "gui/backend.h"
#include "gui/backends/gtk3/gtk3_pointer.h"
#include "gui/non_copyable.h"

namespace gui::gtk3 {

// Wraps one GTK button or label placed on the window's canvas. Setters act on the widget directly;
// a button's signals come back through the static handlers to sink_ and pointer_, which must
// therefore outlive the control.
class Gtk3Control final : public ControlDriver, private NonCopyable {
 public:
  Gtk3Control(const ControlSpec& params, ControlSink& sink, GtkWidget* canvas, Gtk3Pointer& pointer);
  ~Gtk3Control() override;

  // Negative sizes are clamped to 0, so a width of -5 reaches the canvas as 0.
  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;
  void SetInView(bool in_view) override;

 private:
  static gboolean OnPress(GtkWidget* widget, GdkEventButton* event, Gtk3Control* self);
  static gboolean OnRelease(GtkWidget* widget, GdkEventButton* event, Gtk3Control* self);
  static gboolean OnTouch(GtkWidget* widget, GdkEventTouch* event, Gtk3Control* self);
  static gboolean OnFocusIn(GtkWidget* widget, GdkEventFocus* event, Gtk3Control* self);
  static void OnClicked(GtkButton* button, Gtk3Control* self);

  [[nodiscard]] GtkLabel* TextWidget() const;
  void ApplyFont();

  ControlKind kind_;
  ControlSink& sink_;
  GtkWidget* canvas_;
  Gtk3Pointer& pointer_;
  // Holds a reference of its own, so the pointer stays valid if the canvas is destroyed first.
  GtkWidget* widget_;
  FontSpec font_;
};

}  // namespace gui::gtk3
