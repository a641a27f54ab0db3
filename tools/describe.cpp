// survey_describe DESCRIPTION: reads the survey window's stored description
// with the program's own reader, as start-up reads it, and writes what it
// holds as JSON on standard output: the window, then each control in stored
// order with its class, caption, stored bounds and the font it is drawn in
// ("face": null for the system's). The build runs it wherever it has to know
// the description (the web page's font subset); a description the program
// would reject fails there, with the reader's message at the file's line and
// column.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "gui/font.h"
#include "gui/form.h"
#include "gui/platform.h"
#include "gui/reader/loader.h"
#include "tools/file_text.h"
#include "unit1.h"

// The tool runs no handler, so its clock never has to move.
std::uint32_t gui::PlatformTickCount() { return 0; }

namespace {

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4U];
      out += kHex[byte & 0xFU];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Json(const gui::Bounds& b) {
  return "{\"left\": " + std::to_string(b.left) + ", \"top\": " + std::to_string(b.top) +
         ", \"width\": " + std::to_string(b.width) + ", \"height\": " + std::to_string(b.height) + "}";
}

std::string_view PitchName(gui::FontPitch pitch) {
  switch (pitch) {
    case gui::FontPitch::Default:
      return "default";
    case gui::FontPitch::Variable:
      return "variable";
    case gui::FontPitch::Fixed:
      return "fixed";
  }
  return "default";
}

std::string Json(const gui::FontSpec& font) {
  return "{\"face\": " + (font.name ? Json(*font.name) : std::string("null")) +
         ", \"height\": " + std::to_string(font.height) + ", \"charset\": " + std::to_string(font.charset) +
         ", \"pitch\": " + Json(PitchName(font.pitch)) + "}";
}

// One object of the output: its name, class, caption, bounds and font.
std::string Component(const gui::TComponent& component, std::string_view caption, const gui::Bounds& bounds,
                      const gui::FontSpec& font) {
  return "{\"name\": " + Json(component.Name) + ", \"class\": " + Json(component.ClassName()) +
         ", \"caption\": " + Json(caption) + ", \"bounds\": " + Json(bounds) + ", \"font\": " + Json(font) +
         "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    static_cast<void>(std::fputs("usage: survey_describe DESCRIPTION\n", stderr));
    return 2;
  }
  const char* path = argv[1];
  std::string text;
  if (!tools::ReadFile(path, text)) {
    static_cast<void>(std::fprintf(stderr, "%s: cannot read it: %s\n", path, std::strerror(errno)));
    return 1;
  }
  TForm1 form;
  form.SetClass(TForm1::ClassInfo());
  if (const auto error = gui::ReadDescription(text, form, TForm1::ClassInfo())) {
    static_cast<void>(std::fprintf(stderr, "%s\n", error->Format(path).c_str()));
    return 1;
  }
  const gui::Bounds window{form.Left, form.Top, form.Width, form.Height};
  std::string out = "{\"window\": " + Component(form, form.Caption.Get(), window, form.Font.Params()) +
                    ",\n \"controls\": [";
  const char* separator = "\n  ";
  for (const auto& control : form.Controls()) {
    const gui::FontSpec& font = control->ParentFont ? form.Font.Params() : control->Font.Params();
    out += separator + Component(*control, control->Caption.Get(), control->BoundsRect(), font);
    separator = ",\n  ";
  }
  out += "]}\n";
  return std::fputs(out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
