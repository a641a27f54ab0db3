// End-to-end jump latency: from a real pointer motion onto "Нет" (XTest) to
// the first frame that repaints its old place, i.e. shows it gone from
// there. The new place is then read from the pixels, for the next round.
//
// Usage: jump_e2e ROUNDS SAMPLES_FILE -- program [args...]
#define _GNU_SOURCE
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "first_frame.h"

typedef struct {
  int x, y, width, height;
} Box;

static const Box kYes = {86, 136, 75, 25};

static int Inside(const Box* box, int x, int y, int margin) {
  return x >= box->x - margin && x < box->x + box->width + margin && y >= box->y - margin &&
         y < box->y + box->height + margin;
}

// A point of the button that "Да", which lies above it, does not cover.
static int AimAt(const Box* no, int* x, int* y) {
  for (int dy = no->height / 2; dy < no->height - 3; dy += 2) {
    for (int dx = 4; dx < no->width - 4; dx += 3) {
      if (!Inside(&kYes, no->x + dx, no->y + dy, 2)) {
        *x = no->x + dx;
        *y = no->y + dy;
        return 1;
      }
    }
  }
  return 0;
}

static void Settle(Watch* watch, double milliseconds) {
  const double until = NowMs() + milliseconds;
  XRectangle box;
  while (NowMs() < until) {
    WatchNextDamage(watch, until, &box);
  }
}

static XImage* Capture(Watch* watch) {
  return XGetImage(watch->display, watch->survey->window, 0, 0, kSurveyWidth, kSurveyHeight, AllPlanes,
                   ZPixmap);
}

// Pixels that changed outside the span the button was drawn over before
// the jump (a jump always clears it by a button-width), and their bounding
// box: the button at its new place.
static long ChangedOutside(XImage* before, XImage* after, const Box* old, int margin, Box* found) {
  const int skip_from = old->x - margin - 1;
  const int skip_to = old->x + old->width + margin + 1;
  int x0 = kSurveyWidth, y0 = kSurveyHeight, x1 = -1, y1 = -1;
  long count = 0;
  for (int y = 0; y < kSurveyHeight; ++y) {
    for (int x = 0; x < kSurveyWidth; ++x) {
      if (x >= skip_from && x < skip_to) {
        continue;
      }
      if (XGetPixel(before, x, y) != XGetPixel(after, x, y)) {
        ++count;
        x0 = x < x0 ? x : x0;
        y0 = y < y0 ? y : y0;
        x1 = x > x1 ? x : x1;
        y1 = y > y1 ? y : y1;
      }
    }
  }
  if (found != NULL && count > 0) {
    found->x = x0;
    found->y = y0;
    found->width = x1 - x0 + 1;
    found->height = y1 - y0 + 1;
  }
  return count;
}

// The button's box from what was drawn for it. A theme may draw a few
// pixels of shadow around it (learnt from an unclipped drawing); the side
// facing the old place may be clipped, so the far edge decides.
static Box Placed(const Box* drawn, const Box* old, int* margin) {
  const int skip_from = old->x - *margin - 1;
  const int skip_to = old->x + old->width + *margin + 1;
  const int clipped = drawn->x == skip_to || drawn->x + drawn->width == skip_from;
  Box placed = {0, 0, old->width, old->height};
  if (!clipped && drawn->width >= old->width && drawn->width <= old->width + 12) {
    *margin = (drawn->width - old->width) / 2;
    placed.x = drawn->x + *margin;
  } else if (drawn->x + drawn->width / 2 > old->x + old->width / 2) {
    placed.x = drawn->x + drawn->width - old->width - *margin;
  } else {
    placed.x = drawn->x + *margin;
  }
  placed.y = drawn->y + (drawn->height - old->height) / 2;
  return placed;
}

// Starts the program afresh and waits until its first frame has settled.
static int Start(Watch* watch, char* const argv[], int log_fd) {
  WatchEnd(watch);
  watch->tracked_count = 0;
  watch->survey = NULL;
  watch->first_damage_ms = 0;
  WatchLaunch(watch, argv, log_fd);
  if (WatchFirstFrame(watch, 30000, 1) != 0) {
    fprintf(stderr, "jump_e2e: no first frame\n");
    return -1;
  }
  Settle(watch, 500);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 5 || strcmp(argv[3], "--") != 0) {
    fprintf(stderr, "usage: %s ROUNDS SAMPLES_FILE -- program [args...]\n", argv[0]);
    return 2;
  }
  const int rounds = atoi(argv[1]);
  FILE* samples = fopen(argv[2], "w");
  Watch watch;
  if (samples == NULL || WatchOpen(&watch) != 0) {
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(watch.display, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "jump_e2e: the X server has no XTEST extension\n");
    return 1;
  }
  const int log_fd = open("/dev/null", O_WRONLY);
  // The software cursor would draw into the window under it.
  XFixesHideCursor(watch.display, watch.root);
  XTestFakeMotionEvent(watch.display, -1, 1, 1, 0);
  XSync(watch.display, False);
  char* const* program = argv + 4;
  if (Start(&watch, program, log_fd) != 0) {
    WatchEnd(&watch);
    return 1;
  }
  const Box start_box = {265, 136, 75, 25};
  Box no = start_box;
  int margin = 3;
  int misses = 0;
  int restarts = 0;
  int done = 0;
  // A jump may leave the button almost wholly under "Да", out of the
  // pointer's reach, or its new place may not be read clearly: then the
  // program starts afresh.
  while (done < rounds && misses < rounds) {
    int px = 0, py = 0;
    XImage* before = Capture(&watch);
    if (before == NULL || !AimAt(&no, &px, &py)) {
      if (before != NULL) {
        XDestroyImage(before);
      }
      ++restarts;
      if (Start(&watch, program, log_fd) != 0) {
        break;
      }
      no = start_box;
      continue;
    }
    const double start = NowMs();
    XTestFakeMotionEvent(watch.display, -1, watch.centre_x + px, watch.centre_y + py, 0);
    XFlush(watch.display);
    double latency = -1;
    XRectangle box;
    while (WatchNextDamage(&watch, start + 2000, &box) == 0) {
      XImage* now = Capture(&watch);
      const int shown = now != NULL && ChangedOutside(before, now, &no, margin, NULL) > 150;
      if (now != NULL) {
        XDestroyImage(now);
      }
      if (shown) {
        latency = NowMs() - start;
        break;
      }
    }
    XTestFakeMotionEvent(watch.display, -1, 1, 1, 0);
    XFlush(watch.display);
    Settle(&watch, 400);
    XImage* after = Capture(&watch);
    Box moved = {0, 0, 0, 0};
    const int found = after != NULL && ChangedOutside(before, after, &no, margin, &moved) > 150 &&
                      moved.width <= no.width + 12 && moved.height <= no.height + 12;
    XDestroyImage(before);
    if (after != NULL) {
      XDestroyImage(after);
    }
    if (getenv("JUMP_E2E_TRACE") != NULL) {
      fprintf(stderr, "aim %d,%d latency %.2f found %d at %d,%d %dx%d\n", px, py, latency, found, moved.x,
              moved.y, moved.width, moved.height);
    }
    if (latency >= 0) {
      fprintf(samples, "%.3f\n", latency);
      ++done;
    } else {
      ++misses;
    }
    if (found) {
      no = Placed(&moved, &no, &margin);
    } else {
      ++restarts;
      if (Start(&watch, program, log_fd) != 0) {
        break;
      }
      no = start_box;
    }
  }
  fclose(samples);
  printf("rounds=%d misses=%d restarts=%d\n", done, misses, restarts);
  WatchEnd(&watch);
  XCloseDisplay(watch.display);
  return 0;
}
