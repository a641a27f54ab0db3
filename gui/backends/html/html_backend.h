// The web page's back end at build time: nothing is drawn and nothing
// runs; each window the layer shows is kept as the page's markup will hold
// it, to be written into the page (see html_window.h).
//
// Implements: the window's and each control's markup as web_shape.h shapes
// them, with the rules that place, stack and draw them as the layer laid
// them out; the focus and what is in view as the program starts with them.
// Lacks: measuring text (no browser draws it at build time, so stored sizes
// stand); input and a loop (nothing runs); placing the window: the viewport
// is not known when the page is written, so it says it cannot place, and
// its rules centre the window in the viewport and draw it smaller where the
// viewport is too small, until the program places it again once it runs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/backend.h"

namespace gui::html {

class HtmlWindow;

class HtmlBackend final : public Backend {
 public:
  // `resources`: what FindResource finds, by name (a window's description
  // under its class's name in upper case, as the program carries it).
  explicit HtmlBackend(std::map<std::string, std::string, std::less<>> resources);
  HtmlBackend(const HtmlBackend&) = delete;
  HtmlBackend& operator=(const HtmlBackend&) = delete;
  HtmlBackend(HtmlBackend&&) = delete;
  HtmlBackend& operator=(HtmlBackend&&) = delete;
  ~HtmlBackend() override;

  std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  // Nothing runs at build time: the page is written from what was shown.
  void Run() override {}
  void Quit() override {}
  [[nodiscard]] std::optional<std::string_view> FindResource(std::string_view name) const override;

  // The markup of every window shown, in the order they were made, and the
  // style rules that place them and their controls.
  [[nodiscard]] std::string Markup() const;
  [[nodiscard]] std::string Style() const;

  void Forget(const HtmlWindow& window);

 private:
  // One part of every window shown, one window after the other.
  [[nodiscard]] std::string Written(void (HtmlWindow::*part)(std::string&) const) const;

  std::map<std::string, std::string, std::less<>> resources_;
  std::vector<HtmlWindow*> windows_;
};

}  // namespace gui::html
