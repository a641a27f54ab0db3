// A control as an element inside its window's element: a <button> or a text
// element, placed and stacked as the layer says.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/backend.h"

namespace gui::web {

class WebControl final : public ControlDriver {
 public:
  WebControl(std::int32_t window, const ControlSpec& params, ControlSink& sink);
  WebControl(const WebControl&) = delete;
  WebControl& operator=(const WebControl&) = delete;
  WebControl(WebControl&&) = delete;
  WebControl& operator=(WebControl&&) = delete;
  ~WebControl() override;

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override;
  void SetFont(const FontSpec& font) override;
  void SetFocus() override;
  void SetInView(bool in_view) override;

 private:
  std::int32_t handle_;
};

}  // namespace gui::web
