// A control's element (web_shape.h) and the rules that draw it.
#include "gui/backends/html/html_control.h"

#include "gui/backends/html/html_window.h"
#include "gui/backends/web/web_font.h"
#include "gui/backends/web/web_shape.h"

namespace gui::html {

namespace {

// 900 as 0.9, 1000 as 1.
std::string Thousandths(std::int32_t value) {
  // Expects a value that is not negative. For 905 the whole part is 0, then the digits are 9, 0
  // and 5, giving 0.905; the loop ends once nothing remains, so 900 gets no trailing zeros.
  std::string out = std::to_string(value / 1000);
  if (std::int32_t rest = value % 1000; rest != 0) {
    out += '.';
    for (std::int32_t unit = 100; rest != 0; unit /= 10) {
      out += static_cast<char>('0' + rest / unit);
      rest %= unit;
    }
  }
  return out;
}

std::string Pixels(std::int32_t value) { return std::to_string(value) + "px"; }

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Other bytes
// are copied as they are, which leaves multi-byte UTF-8 characters whole.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// The shape is a tag followed by attribute names and values in turn, all parted by kSeparator. The
// returned tag is a view into the caller's shape, so that text must live until the end tag is
// written.
std::string_view AppendStartTag(std::string& out, std::string_view shape) {
  const auto next = [&shape] {
    const std::size_t end = shape.find(web::kSeparator);
    const std::string_view part = shape.substr(0, end);
    // The last part has no separator after it. Adding 1 to npos would wrap to 0 and start the
    // shape over, so the loop below would not end.
    shape = end == std::string_view::npos ? std::string_view() : shape.substr(end + 1);
    return part;
  };
  const std::string_view tag = next();
  out += '<';
  out += tag;
  while (!shape.empty()) {
    out += ' ';
    out += next();
    out += "=\"";
    AppendEscaped(out, next());
    out += '"';
  }
  return tag;
}

// Quotes and backslashes get a backslash, as a CSS string needs; HTML entities would not be
// decoded in a selector. A value a"b becomes "a\"b" between the brackets.
void AppendMarker(std::string& out, std::string_view attribute, std::string_view value) {
  out += '[';
  out += attribute;
  out += "=\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  out += "\"]";
}

HtmlControl::HtmlControl(HtmlWindow& window, const ControlSpec& params) : window_(&window), spec_(params) {}

HtmlControl::~HtmlControl() { window_->Forget(*this); }

void HtmlControl::SetFocus() { window_->Focus(*this); }

// One out of view is kept from assistive technology, as the program keeps it.
void HtmlControl::WriteMarkup(std::string& out, bool focused) const {
  // Held in a local because tag points into it and is used again for the end tag.
  const std::string shape = web::ControlShape(spec_.kind, spec_.name, spec_.tab_stop);
  const std::string_view tag = AppendStartTag(out, shape);
  if (focused) {
    out += " autofocus";
  }
  if (!in_view_) {
    out += " aria-hidden=\"true\"";
  }
  out += '>';
  const std::string_view text_tag = AppendStartTag(out, web::kTextShape);
  out += '>';
  AppendEscaped(out, spec_.text);
  out += "</";
  out += text_tag;
  out += "></";
  out += tag;
  out += ">\n";
}

void HtmlControl::WriteStyle(std::string& out, std::string_view scope) const {
  const web::CssFont font = web::ToCss(spec_.font);
  const Bounds& b = spec_.bounds;
  out += scope;
  AppendMarker(out, web::kControlName, spec_.name);
  out += "{left:" + Pixels(b.left) + ";top:" + Pixels(b.top) + ";width:" + Pixels(b.width) +
         ";height:" + Pixels(b.height) + ";z-index:" + std::to_string(spec_.stacking) +
         ";font:" + Pixels(font.size) + ' ' + font.family + "}\n";
  // At 1000 the text keeps its natural width and needs no rule. A squeeze of 900 writes
  // scaleX(0.9) on the text element inside, so the control's own box keeps its width.
  if (spec_.font.squeeze != 1000) {
    out += scope;
    AppendMarker(out, web::kControlName, spec_.name);
    out += ">.text{transform:scaleX(" + Thousandths(spec_.font.squeeze) + ")}\n";
  }
}

}  // namespace gui::html
