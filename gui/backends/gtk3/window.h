// A top-level window: a GtkWindow whose only child is the canvas that holds
// the controls.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <span>
#include <string_view>

#include "gui/backend.h"

namespace gui::gtk3 {

// Drives a GtkWindow from stored parameters: SetBounds and SetCaption update them, and Show places
// the window by them before it is shown, focused and presented.
class Window final : public WindowDriver {
 public:
  Window(const WindowSpec& params, WindowSink& sink);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  Window(Window&&) = delete;
  Window& operator=(Window&&) = delete;
  ~Window() override;

  std::unique_ptr<ControlDriver> CreateControl(ControlKind kind, std::string_view name,
                                               ControlSink& sink) override;
  void SetTabOrder(std::span<ControlDriver* const> order) override;
  void SetBounds(const Bounds& bounds) override;
  void SetCaption(std::string_view utf8) override;
  void Show() override;
  void Hide() override;

 private:
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, Window* self);
  void PlaceOnScreen();

  WindowSink& sink_;
  WindowSpec params_;
  GtkWidget* window_;
  GtkWidget* canvas_;
  // Head of the chain last given to SetTabOrder, not owned; null leaves the focus alone in Show.
  GtkWidget* first_focus_ = nullptr;
  // Numbers the controls for stacking: a button created at 2 ranks 1048576 - 2, above one created
  // at 3.
  int created_ = 0;
};

}  // namespace gui::gtk3
