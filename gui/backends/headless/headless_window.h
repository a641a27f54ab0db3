// A window of the in-memory back end: its controls in creation order, the
// focused one, and what a pointer at a point would hit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/backend.h"
#include "gui/backends/headless/headless_control.h"
#include "gui/non_copyable.h"

namespace gui::headless {

class HeadlessBackend;

class HeadlessWindow final : public WindowDriver, private NonCopyable {
 public:
  HeadlessWindow(HeadlessBackend& backend, const WindowSpec& params, WindowSink& sink);
  ~HeadlessWindow() override;

  std::unique_ptr<ControlDriver> CreateControl(const ControlSpec& params, ControlSink& sink) override;
  [[nodiscard]] Extent MeasureText(std::string_view utf8, const FontSpec& font) override;
  [[nodiscard]] CellPerEm FaceCellPerEm(const FontSpec& font) override;
  [[nodiscard]] ScreenGeometry Screen() override;
  void SetBounds(const Bounds& bounds) override { bounds_ = bounds; }
  void SetZoom(double zoom) override { zoom_ = zoom; }
  void SetCaption(std::string_view utf8) override { params_.caption = utf8; }
  void Show() override;
  void Hide() override { visible_ = false; }

  [[nodiscard]] bool Visible() const { return visible_; }
  [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }  // on the screen once shown
  // Where it was when first shown.
  [[nodiscard]] const std::optional<Bounds>& FirstShown() const { return first_shown_; }
  [[nodiscard]] double Zoom() const { return zoom_; }
  [[nodiscard]] const WindowSpec& Params() const { return params_; }
  [[nodiscard]] const std::vector<HeadlessControl*>& Controls() const { return controls_; }
  [[nodiscard]] HeadlessControl* Focused() const { return focused_; }
  [[nodiscard]] WindowSink& Sink() const { return *sink_; }
  [[nodiscard]] HeadlessBackend& Owner() const { return *backend_; }
  // The button a toolkit would give a press at a client point, by the
  // places and ranks it was given: the one ranked highest; none outside the
  // client area.
  [[nodiscard]] HeadlessControl* ButtonAt(std::int32_t x, std::int32_t y) const;

  void Focus(HeadlessControl* control) { focused_ = control; }
  void Forget(const HeadlessControl& control);

 private:
  HeadlessBackend* backend_;
  WindowSpec params_;
  WindowSink* sink_;
  Bounds bounds_;
  double zoom_ = 1.0;
  bool visible_ = false;
  std::optional<Bounds> first_shown_;
  std::vector<HeadlessControl*> controls_;
  HeadlessControl* focused_ = nullptr;
};

}  // namespace gui::headless
