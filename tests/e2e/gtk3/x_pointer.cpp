// Pointer events xdotool cannot make: several moves, or a move and a press,
// that reach the program in one flush, before it has handled the first; and
// a press sent to a window with the pointer elsewhere.
//
//   x_pointer moves X Y [X Y]...       pointer moves through the points
//   x_pointer move-press X Y           a move there, a press and a release
//   x_pointer send-press WINDOW X Y    press and release events sent to WINDOW
//                                      at the screen point, the pointer unmoved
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
  std::fprintf(stderr,
               "x_pointer: %s\nusage: x_pointer moves X Y [X Y]... | move-press X Y | "
               "send-press WINDOW X Y\n",
               why);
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

// A synthetic press or release as a window manager or another client could
// send it: coordinates given, the real pointer left where it is.
void SendButton(Display* display, Window window, int type, int x_root, int y_root) {
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, DefaultRootWindow(display), window, x_root, y_root, &x, &y, &child);
  XEvent event{};
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.subwindow = None;
  event.xbutton.time = CurrentTime;
  event.xbutton.x = x;
  event.xbutton.y = y;
  event.xbutton.x_root = x_root;
  event.xbutton.y_root = y_root;
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  event.xbutton.button = Button1;
  event.xbutton.same_screen = True;
  XSendEvent(display, window, False, NoEventMask, &event);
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
  if (command == "moves"        ? numbers.empty() || numbers.size() % 2 != 0
      : command == "move-press" ? numbers.size() != 2
      : command == "send-press" ? numbers.size() != 3
                                : true) {
    return Usage(("wrong arguments for \"" + std::string(command) + "\"").c_str());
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
  } else if (command == "move-press") {
    const int x = static_cast<int>(numbers[0]);
    const int y = static_cast<int>(numbers[1]);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  } else {
    const auto window = static_cast<Window>(numbers[0]);
    const int x = static_cast<int>(numbers[1]);
    const int y = static_cast<int>(numbers[2]);
    SendButton(display, window, ButtonPress, x, y);
    SendButton(display, window, ButtonRelease, x, y);
  }
  // One flush: the program gets the events together.
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
