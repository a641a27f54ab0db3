// The GTK3 back end, on an X display (Xwayland's too) or, where GDK_BACKEND
// asks for it, natively on Wayland.
//
// Implements: windows and controls as GTK widgets on a canvas of its own,
// stacked by rank; fonts and text measures with Pango; the screen from
// GDK's monitors and their work area; the text scale from the screen's font
// resolution; pointer, pen and touch facts, each finger a pointer of its
// own; Tab and the close request; labels out of view unmapped, so that ATK
// reports them as not showing; the error dialog; the icon; resources from
// the table compiled in.
// Lacks: zoom (a desktop window keeps its size); the frame's size (the
// window manager's, unknown before the window is mapped); placing the
// window on native Wayland, where the compositor places it; screen changes
// (a monitor added or resized is not reported).
#pragma once

#include "gui/resource.h"

namespace gui::gtk3 {

// Whether the display is an X server's (Xwayland's too), as found once when
// the back end came up: only there may a window place itself, and is it
// presented at a time.
[[nodiscard]] bool OnXServer();

// Brings up GTK and runs its main loop: Initialize comes before any window, ShowError does nothing
// until it has succeeded, and quit_ stays set, so a later Run returns at once.
class Gtk3Backend final : public EmbeddedResourcesBackend {
 public:
  void Initialize() override;
  std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  void Run() override;
  void Quit() override;
  void ShowError(std::string_view title, std::string_view message) override;
  [[nodiscard]] double TextScale() const override;

 private:
  bool initialized_ = false;
  bool quit_ = false;
};

}  // namespace gui::gtk3
