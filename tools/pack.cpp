// survey_pack [--unchecked] DESCRIPTION OUT: reads the survey window's
// stored description with the program's own reader and writes it packed
// (gui/reader/packed.h) for the page's program, which reads no text. A
// description the program would reject fails here, with the reader's
// message at the file's line and column: the packed form is never checked
// against the window class again until the page starts. --unchecked only
// reads it, so that a test can give a page a description its window class
// rejects (the page then names the same line and column).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/platform.h"
#include "gui/reader/loader.h"
#include "gui/reader/packed.h"
#include "gui/reader/parser.h"
#include "tools/file_text.h"
#include "unit1.h"

// The tool runs no handler, so its clock never has to move.
std::uint32_t gui::PlatformTickCount() { return 0; }

int main(int argc, char** argv) {
  const bool checked = argc < 2 || std::strcmp(argv[1], "--unchecked") != 0;
  if (argc != (checked ? 3 : 4)) {
    static_cast<void>(std::fputs("usage: survey_pack [--unchecked] DESCRIPTION OUT\n", stderr));
    return 2;
  }
  const char* path = argv[argc - 2];
  const char* out = argv[argc - 1];
  std::string text;
  if (!tools::ReadFile(path, text)) {
    static_cast<void>(std::fprintf(stderr, "%s: cannot read it: %s\n", path, std::strerror(errno)));
    return 1;
  }
  const auto tree = gui::ParseDescription(text);
  if (!tree) {
    static_cast<void>(std::fprintf(stderr, "%s\n", tree.Error().Format(path).c_str()));
    return 1;
  }
  if (checked) {
    TForm1 form;
    form.SetClass(TForm1::ClassInfo());
    if (const auto error = gui::ApplyDescription(tree.Value(), form, TForm1::ClassInfo())) {
      static_cast<void>(std::fprintf(stderr, "%s\n", error->Format(path).c_str()));
      return 1;
    }
  }
  if (!tools::WriteFile(out, gui::PackDescription(tree.Value()))) {
    static_cast<void>(std::fprintf(stderr, "%s: cannot write it: %s\n", out, std::strerror(errno)));
    return 1;
  }
  return 0;
}
