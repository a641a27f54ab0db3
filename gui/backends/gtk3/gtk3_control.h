// A button or label of a window, as a GTK widget on the window's canvas.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string_view>

#include "gui/backend.h"

namespace gui::gtk3 {

class Gtk3Control final : public ControlDriver {
 public:
  Gtk3Control(const ControlSpec& params, ControlSink& sink, GtkWidget* canvas);
  Gtk3Control(const Gtk3Control&) = delete;
  Gtk3Control& operator=(const Gtk3Control&) = delete;
  Gtk3Control(Gtk3Control&&) = delete;
  Gtk3Control& operator=(Gtk3Control&&) = delete;
  ~Gtk3Control() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;

 private:
  static gboolean OnEnter(GtkWidget* widget, GdkEventCrossing* event, Gtk3Control* self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, Gtk3Control* self);
  static gboolean OnPress(GtkWidget* widget, GdkEventButton* event, Gtk3Control* self);
  static gboolean OnTouch(GtkWidget* widget, GdkEventTouch* event, Gtk3Control* self);
  static gboolean OnFocusIn(GtkWidget* widget, GdkEventFocus* event, Gtk3Control* self);
  static void OnClicked(GtkButton* button, Gtk3Control* self);

  // A press that came with no enter for the button's current place enters
  // first; it reaches the button only if the button is still there.
  bool PressReaches(const std::function<bool()>& on_button);
  [[nodiscard]] bool Contains(double x_root, double y_root) const;
  // In the coordinates of the toplevel's window.
  [[nodiscard]] bool ContainsInWindow(double x, double y) const;
  [[nodiscard]] bool PointerOnButton(GdkDevice* device) const;
  [[nodiscard]] GtkLabel* TextWidget() const;
  void ApplyFont();

  ControlKind kind_;
  ControlSink& sink_;
  GtkWidget* canvas_;
  GtkWidget* widget_;
  Bounds bounds_;
  FontSpec font_;
  // An enter was delivered for the button's current place.
  bool entered_ = false;
};

}  // namespace gui::gtk3
