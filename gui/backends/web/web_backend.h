// The web page as a platform: windows are elements of the document, the
// browser's event loop is the program's, and the end of the program shows
// on the document (see web_dom.js).
//
// Implements: windows and controls as the page's elements, made or taken
// over from the page's first frame as web_shape.h shapes them, stacked by
// rank; text measured by the page itself; the viewport as the screen, and
// zoom, so a window larger than the viewport is drawn smaller; pointer, pen
// and touch facts (web_gap.js: fact), kept ones too; Tab; what is in view
// kept from screen readers (aria-hidden) and announced; the error dialog;
// resources compiled in.
// Lacks: the text scale (the browser zooms the whole page instead); a frame
// and a close request (the page is no window of its own); placing the
// window anywhere but in the viewport.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "gui/resource.h"

namespace gui::web {

class WebBackend final : public EmbeddedResourcesBackend {
 public:
  std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  // Returns, leaving the program alive for the page's events once main has
  // returned.
  void Run() override;
  // The program ends with exit code 0 once the current event is handled.
  void Quit() override;
  // Puts the message in the page, where it stays after the program ended.
  void ShowError(std::string_view title, std::string_view message) override;
};

}  // namespace gui::web
