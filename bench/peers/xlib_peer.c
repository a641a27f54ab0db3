// The floor: one centred X window that draws the question in the large face
// (Xft, the least that can draw this text) and nothing else.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

// Opens the display, creates one centred window, prepares a font and a colour, and draws a single
// string whenever the window is exposed. Exposure is the one event kind selected, so input is
// never handled. The event loop has no way out, so whoever starts the program has to end it.
enum { kWidth = 426, kHeight = 191 };

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const int x = (DisplayWidth(display, screen) - kWidth) / 2;
  const int y = (DisplayHeight(display, screen) - kHeight) / 2;
  XSetWindowAttributes attributes;
  memset(&attributes, 0, sizeof(attributes));
  attributes.background_pixel = 0xF6F5F4;
  attributes.event_mask = ExposureMask;
  Window window =
      XCreateWindow(display, RootWindow(display, screen), x, y, kWidth, kHeight, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XStoreName(display, window, "survey floor");
  XSizeHints hints;
  memset(&hints, 0, sizeof(hints));
  // USPosition presents the position as the user's choice, which window managers generally respect
  // instead of placing the window themselves.
  hints.flags = USPosition | PPosition | PSize;
  hints.x = x;
  hints.y = y;
  hints.width = kWidth;
  hints.height = kHeight;
  XSetWMNormalHints(display, window, &hints);

  Visual* visual = DefaultVisual(display, screen);
  Colormap colormap = DefaultColormap(display, screen);
  XftFont* font = XftFontOpenName(display, screen, "Arial Narrow:pixelsize=64:lang=ru");
  XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
  XftColor ink;
  XftColorAllocName(display, visual, colormap, "black", &ink);
  static const char kQuestion[] = "Ты дурак?";

  XMapWindow(display, window);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    // The count says how many Expose events of the same series still follow; waiting for zero
    // repaints once per series.
    if (event.type == Expose && event.xexpose.count == 0 && font != NULL) {
      // Xft positions text by its baseline, so adding the ascent puts the top of the line at y =
      // 32. The length is in bytes: 16 for these 9 characters.
      XftDrawStringUtf8(draw, &ink, font, 86, 32 + font->ascent, (const FcChar8*)kQuestion,
                        (int)strlen(kQuestion));
      XFlush(display);
    }
  }
}
