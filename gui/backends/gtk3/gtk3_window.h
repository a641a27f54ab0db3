// A top-level window: a GtkWindow whose only child is the canvas that holds
// the controls.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string_view>

#include "gui/backend.h"
#include "gui/backends/gtk3/gtk3_pointer.h"
#include "gui/non_copyable.h"

namespace gui::gtk3 {

// Holds a top-level GTK window with its canvas, and passes close requests, Tab and pointer events
// on to sink_. The controls it creates keep the canvas and a reference to pointer_, so they must
// not be used once the window is gone.
class Gtk3Window final : public WindowDriver, private NonCopyable {
 public:
  Gtk3Window(const WindowSpec& params, WindowSink& sink);
  ~Gtk3Window() override;

  std::unique_ptr<ControlDriver> CreateControl(const ControlSpec& params, ControlSink& sink) override;
  [[nodiscard]] Extent MeasureText(std::string_view utf8, const FontSpec& font) override;
  [[nodiscard]] CellPerEm FaceCellPerEm(const FontSpec& font) override;
  // The desktop is the union of the monitors: two side by side, 1920 and 1280 pixels wide, give
  // 3200.
  [[nodiscard]] ScreenGeometry Screen() override;
  void SetBounds(const Bounds& bounds) override;
  void SetCaption(std::string_view utf8) override;
  void Show() override;
  void Hide() override;

 private:
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, Gtk3Window* self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, Gtk3Window* self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, Gtk3Window* self);
  static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, Gtk3Window* self);
  static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, Gtk3Window* self);

  WindowSink& sink_;
  GtkWidget* window_;
  GtkWidget* canvas_;
  // Must stay declared after canvas_, which is passed to its constructor.
  Gtk3Pointer pointer_;
};

}  // namespace gui::gtk3
