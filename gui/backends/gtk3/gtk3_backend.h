// The GTK3 back end.
#pragma once

#include "gui/resource.h"

namespace gui::gtk3 {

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
