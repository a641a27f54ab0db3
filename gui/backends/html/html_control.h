// A control as the page's markup holds it: its element (web_shape.h)
// inside its window's, with the rules that place, stack and draw it.
#pragma once

#include <string>
#include <string_view>

#include "gui/backend.h"
#include "gui/backends/web/web_shape.h"

namespace gui::html {

class HtmlWindow;

class HtmlControl final : public ControlDriver {
 public:
  HtmlControl(HtmlWindow& window, const ControlSpec& params);
  HtmlControl(const HtmlControl&) = delete;
  HtmlControl& operator=(const HtmlControl&) = delete;
  HtmlControl(HtmlControl&&) = delete;
  HtmlControl& operator=(HtmlControl&&) = delete;
  ~HtmlControl() override;

  void SetBounds(const Bounds& bounds) override { spec_.bounds = bounds; }
  void SetText(std::string_view utf8) override { spec_.text = utf8; }
  void SetFont(const FontSpec& font) override { spec_.font = font; }
  void SetFocus() override;
  void SetInView(bool in_view) override { in_view_ = in_view; }

  // `focused`: whether the page starts with the focus on it.
  void WriteMarkup(std::string& out, bool focused) const;
  // Each rule's selector begins with `scope` (its window's).
  void WriteStyle(std::string& out, std::string_view scope) const;

 private:
  HtmlWindow* window_;
  ControlSpec spec_;
  bool in_view_ = true;
};

// Text as HTML puts it between tags or in a quoted attribute.
void AppendEscaped(std::string& out, std::string_view text);
// An element's start tag with the attributes of its shape (web_shape.h),
// open for more; its tag.
std::string_view AppendStartTag(std::string& out, std::string_view shape);
// A CSS attribute selector that finds an element by a marker's value.
void AppendMarker(std::string& out, std::string_view attribute, std::string_view value);

}  // namespace gui::html
