// A control of the in-memory back end: it keeps what it was given and the
// events it reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/backend.h"

namespace gui::headless {

class HeadlessWindow;

class HeadlessControl final : public ControlDriver {
 public:
  HeadlessControl(HeadlessWindow& window, ControlSpec spec, ControlSink& sink);
  HeadlessControl(const HeadlessControl&) = delete;
  HeadlessControl& operator=(const HeadlessControl&) = delete;
  HeadlessControl(HeadlessControl&&) = delete;
  HeadlessControl& operator=(HeadlessControl&&) = delete;
  ~HeadlessControl() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override { spec_.text = utf8; }
  void SetFont(const FontSpec& font) override { spec_.font = font; }
  void SetFocus() override;

  [[nodiscard]] ControlKind Kind() const { return spec_.kind; }
  [[nodiscard]] const std::string& Name() const { return spec_.name; }
  [[nodiscard]] const Bounds& GetBounds() const { return spec_.bounds; }
  [[nodiscard]] const std::string& Text() const { return spec_.text; }
  [[nodiscard]] const FontSpec& Font() const { return spec_.font; }
  [[nodiscard]] std::int32_t Stacking() const { return spec_.stacking; }
  [[nodiscard]] bool TabStop() const { return spec_.tab_stop; }
  [[nodiscard]] ControlSink& Sink() const { return *sink_; }
  // Whether any part of it lies inside the window's client area.
  [[nodiscard]] bool InView() const;
  [[nodiscard]] bool Contains(std::int32_t x, std::int32_t y) const;

 private:
  HeadlessWindow* window_;
  ControlSpec spec_;
  ControlSink* sink_;
};

}  // namespace gui::headless
