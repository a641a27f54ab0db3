// A control of the in-memory back end: it keeps what it was given and the
// events it reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/backend.h"
#include "gui/non_copyable.h"

namespace gui::headless {

class HeadlessWindow;

class HeadlessControl final : public ControlDriver, private NonCopyable {
 public:
  HeadlessControl(HeadlessWindow& window, ControlSpec params, ControlSink& sink);
  ~HeadlessControl() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override { params_.text = utf8; }
  void SetFont(const FontSpec& font) override { params_.font = font; }
  void SetFocus() override;
  void SetInView(bool in_view) override;

  [[nodiscard]] ControlKind Kind() const { return params_.kind; }
  [[nodiscard]] const std::string& Name() const { return params_.name; }
  [[nodiscard]] const Bounds& GetBounds() const { return params_.bounds; }
  [[nodiscard]] const std::string& Text() const { return params_.text; }
  [[nodiscard]] const FontSpec& Font() const { return params_.font; }
  [[nodiscard]] std::int32_t Stacking() const { return params_.stacking; }
  [[nodiscard]] bool TabStop() const { return params_.tab_stop; }
  [[nodiscard]] ControlSink& Sink() const { return *sink_; }
  // Whether any part of it lies inside the window's client area.
  [[nodiscard]] bool InView() const;
  // Whether a screen reader would find it: not from the layer's
  // SetInView(false) until its SetInView(true).
  [[nodiscard]] bool Exposed() const { return exposed_; }
  [[nodiscard]] bool Contains(std::int32_t x, std::int32_t y) const;

 private:
  HeadlessWindow* window_;
  ControlSpec params_;
  ControlSink* sink_;
  bool exposed_ = true;
};

}  // namespace gui::headless
