// survey_prerender DESCRIPTION MARKUP STYLE: starts the survey window as the
// program does, from its stored description through the layer, on the
// back end that writes HTML (gui/backends/html), and writes the window as
// shown: its markup to MARKUP, the style rules that draw it to STYLE. The
// web page shows that markup before its program runs, and the program
// takes it over. A description the program would reject fails here with
// the reader's message at the file's line and column.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "gui/application.h"
#include "gui/backends/html/html_backend.h"
#include "gui/platform.h"
#include "tools/file_text.h"
#include "unit1.h"

// Nothing runs a handler at build time, so the clock never has to move.
std::uint32_t gui::PlatformTickCount() { return 0; }

// A build step's messages begin with the file and line, as the other tools'
// and the compiler's do.
std::string_view gui::PlatformProgramName() { return {}; }

int main(int argc, char** argv) {
  if (argc != 4) {
    static_cast<void>(std::fputs("usage: survey_prerender DESCRIPTION MARKUP STYLE\n", stderr));
    return 2;
  }
  std::string description;
  if (!tools::ReadFile(argv[1], description)) {
    static_cast<void>(std::fprintf(stderr, "%s: cannot read it: %s\n", argv[1], std::strerror(errno)));
    return 1;
  }
  // The description under the name the program carries it by.
  std::map<std::string, std::string, std::less<>> resources{{"TFORM1", std::move(description)}};
  auto backend = std::make_unique<gui::html::HtmlBackend>(std::move(resources));
  const gui::html::HtmlBackend& page = *backend;
  gui::RequireDerivedFormResource = true;
  gui::Application->Initialize(std::move(backend));
  gui::Application->CreateForm(Form1);
  gui::Application->Run();
  for (const auto& [path, text] : {std::pair{argv[2], page.Markup()}, std::pair{argv[3], page.Style()}}) {
    if (!tools::WriteFile(path, text)) {
      static_cast<void>(std::fprintf(stderr, "%s: cannot write it: %s\n", path, std::strerror(errno)));
      return 1;
    }
  }
  return 0;
}
