// Pointer events xdotool cannot make: several moves, or a move and a press,
// that reach the program in one flush, before it has handled the first.
// (GTK reads the pointer through XInput 2, so a core press sent with
// XSendEvent never reaches it; a move to where the pointer already is makes
// no motion, which gives a press with no motion before it.)
//
//   x_pointer moves X Y [X Y]...   pointer moves through the points
//   x_pointer move-press X Y       a move there, a press and a release
//
// Uses DISPLAY. Exit code 0 when the events went out, 2 on bad arguments,
// 1 when the display or the XTest extension is missing.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Usage(const char* why) {
  std::fprintf(stderr, "x_pointer: %s\nusage: x_pointer moves X Y [X Y]... | move-press X Y\n", why);
  return 2;
}

bool ParseNumber(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 0);
  return end != text && *end == '\0';
}

bool ParseNumbers(int count, char** args, std::vector<long>& out) {
  for (int i = 0; i < count; ++i) {
    long value = 0;
    if (!ParseNumber(args[i], value)) {
      std::fprintf(stderr, "x_pointer: argument %d (\"%s\") is not a number\n", i + 2, args[i]);
      return false;
    }
    out.push_back(value);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return Usage("no command");
  }
  const std::string_view command = argv[1];
  std::vector<long> numbers;
  if (!ParseNumbers(argc - 2, argv + 2, numbers)) {
    return 2;
  }
  if (command != "moves" && command != "move-press") {
    return Usage(("unknown command \"" + std::string(command) + "\"").c_str());
  }
  const bool fits = command == "moves" ? !numbers.empty() && numbers.size() % 2 == 0 : numbers.size() == 2;
  if (!fits) {
    return Usage(("wrong number of coordinates for \"" + std::string(command) + "\"").c_str());
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_pointer: cannot open display \"%s\"\n", XDisplayName(nullptr));
    return 1;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::fprintf(stderr, "x_pointer: the display has no XTest extension\n");
    XCloseDisplay(display);
    return 1;
  }
  if (command == "moves") {
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
      XTestFakeMotionEvent(display, -1, static_cast<int>(numbers[i]), static_cast<int>(numbers[i + 1]),
                           CurrentTime);
    }
  } else {
    const int x = static_cast<int>(numbers[0]);
    const int y = static_cast<int>(numbers[1]);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  }
  // One flush: the program gets the events together.
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
