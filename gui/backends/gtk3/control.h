// A button or label of a window, as a GTK widget on the window's canvas.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <string_view>

#include "gui/backend.h"

namespace gui::gtk3 {

class Control final : public ControlDriver {
 public:
  Control(ControlKind kind, std::string_view name, ControlSink& sink, GtkWidget* canvas, int rank);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  Control(Control&&) = delete;
  Control& operator=(Control&&) = delete;
  ~Control() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;
  [[nodiscard]] Extent PreferredSize() const override;

  [[nodiscard]] GtkWidget* Widget() const { return widget_; }

 private:
  static gboolean OnEnter(GtkWidget* widget, GdkEventCrossing* event, Control* self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, Control* self);
  static gboolean OnPress(GtkWidget* widget, GdkEventButton* event, Control* self);
  static gboolean OnTouch(GtkWidget* widget, GdkEventTouch* event, Control* self);
  static void OnClicked(GtkButton* button, Control* self);

  // A press that came with no enter for the button's current place.
  bool PressReaches(double x_root, double y_root);
  [[nodiscard]] bool Contains(double x_root, double y_root) const;
  [[nodiscard]] GtkLabel* TextWidget() const;
  void ApplyFont();

  ControlKind kind_;
  ControlSink& sink_;
  GtkWidget* canvas_;
  GtkWidget* widget_;
  Bounds bounds_;
  FontSpec font_;
  bool has_text_ = false;
  // Width a large caption must fit in: the stored one, set before the text.
  std::int32_t fit_width_ = 0;
  // An enter was delivered for the button's current place.
  bool entered_ = false;
};

}  // namespace gui::gtk3
