// The external first-frame watcher: SubstructureNotify on the root finds the
// new top-level, XDamage on it says when something was drawn, and a look at
// the pixels says whether that drawing was the frame.
#define _GNU_SOURCE
#include "first_frame.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Follows one child program's window from outside, over its own X connection. WatchOpen comes
// first, then WatchLaunch, then WatchFirstFrame, which pumps events until the survey window is
// found and its pixels look drawn; WatchNextDamage reports later repaints and WatchEnd stops the
// child. All of them share the Watch structure, whose survey member points into its own table, so
// the structure must not be copied while in use. Times are monotonic milliseconds, which clock
// adjustments do not set back.
double NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

// Windows come and go while we look at them; a lost race is no error.
static int IgnoreErrors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  // Xlib ignores this value; what counts is replacing the default handler, which would end the
  // process.
  return 0;
}

int WatchOpen(Watch* watch) {
  // Later code relies on the zeros: no survey window, no damage time yet and no child to end.
  memset(watch, 0, sizeof(*watch));
  watch->display = XOpenDisplay(NULL);
  if (watch->display == NULL) {
    fprintf(stderr, "first_frame: cannot open the display\n");
    return -1;
  }
  int error_base = 0;
  if (!XDamageQueryExtension(watch->display, &watch->damage_event_base, &error_base)) {
    fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
    return -1;
  }
  // A client announces the version it speaks before using an extension. The reply overwrites both
  // variables, so they are set anew for XFixes, whose regions need version 2.
  int major = 1;
  int minor = 1;
  XDamageQueryVersion(watch->display, &major, &minor);
  major = 2;
  minor = 0;
  XFixesQueryVersion(watch->display, &major, &minor);
  XSetErrorHandler(IgnoreErrors);
  const int screen = DefaultScreen(watch->display);
  watch->root = RootWindow(watch->display, screen);
  // AtPlace compares for equality, so this must round as the watched program does: a 1280 x 1024
  // screen gives 427 and 416.
  watch->centre_x = (DisplayWidth(watch->display, screen) - kSurveyWidth) / 2;
  watch->centre_y = (DisplayHeight(watch->display, screen) - kSurveyHeight) / 2;
  XSelectInput(watch->display, watch->root, SubstructureNotifyMask);
  // The server has handled the selection once this returns, so a child launched afterwards cannot
  // create its window unnoticed.
  XSync(watch->display, False);
  return 0;
}

pid_t WatchLaunch(Watch* watch, char* const argv[], int log_fd) {
  // Taken before the fork, so process creation and exec count towards the measured time.
  watch->exec_ms = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    // Closes just the child's copy of the socket. XCloseDisplay would talk to the server over the
    // connection the parent still uses.
    close(ConnectionNumber(watch->display));
    if (log_fd >= 0) {
      dup2(log_fd, STDOUT_FILENO);
      dup2(log_fd, STDERR_FILENO);
    }
    execvp(argv[0], argv);
    fprintf(stderr, "first_frame: cannot run %s: %s\n", argv[0], strerror(errno));
    // _exit skips exit handlers and does not flush stdio buffers copied from the parent.
    _exit(127);
  }
  watch->pid = pid;
  return pid;
}

static Tracked* Find(Watch* watch, Window window) {
  for (int i = 0; i < watch->tracked_count; ++i) {
    if (watch->tracked[i].window == window) {
      return &watch->tracked[i];
    }
  }
  return NULL;
}

// Damage is asked for as soon as the window exists, before it can draw.
static Tracked* Track(Watch* watch, Window window, int x, int y, int width, int height) {
  Tracked* tracked = Find(watch, window);
  // A known window keeps its damage object and just gets new geometry. Once the table's 512
  // entries are used, a new window is not tracked and the result is NULL.
  if (tracked == NULL && watch->tracked_count < kMaxTracked) {
    tracked = &watch->tracked[watch->tracked_count++];
    memset(tracked, 0, sizeof(*tracked));
    tracked->window = window;
    // This level reports when damage goes from empty to non-empty, so the next event comes only
    // after the damage has been subtracted.
    tracked->damage = XDamageCreate(watch->display, window, XDamageReportNonEmpty);
  }
  if (tracked != NULL) {
    tracked->x = x;
    tracked->y = y;
    tracked->width = width;
    tracked->height = height;
  }
  return tracked;
}

static int AtPlace(const Watch* watch, const Tracked* tracked) {
  return tracked->mapped && tracked->x == watch->centre_x && tracked->y == watch->centre_y &&
         tracked->width == kSurveyWidth && tracked->height == kSurveyHeight;
}

// Pixels beyond the image edge are not counted, so a box that overhangs it is judged by its
// visible part.
static long Differing(XImage* image, int x0, int y0, int width, int height, unsigned long background) {
  long count = 0;
  for (int y = y0; y < y0 + height && y < image->height; ++y) {
    for (int x = x0; x < x0 + width && x < image->width; ++x) {
      if (XGetPixel(image, x, y) != background) {
        ++count;
      }
    }
  }
  return count;
}

// The question is drawn when its box holds a good share of ink; a button
// when its box holds its frame and caption. The window's background colour
// is taken from a corner that nothing covers.
static int ShowsFrame(Watch* watch, int need_buttons) {
  XImage* image =
      XGetImage(watch->display, watch->survey->window, 0, 0, kSurveyWidth, kSurveyHeight, AllPlanes, ZPixmap);
  // The window may have vanished or been unmapped; that counts as not drawn yet.
  if (image == NULL) {
    return 0;
  }
  const unsigned long background = XGetPixel(image, 2, 2);
  // The question's box has 254 * 76 = 19304 pixels, so about 2 percent must differ. A button's box
  // has 1875, and a one-pixel outline alone would make 196 of them differ.
  int shown = Differing(image, 86, 32, 254, 76, background) > 400;
  if (shown && need_buttons) {
    shown = Differing(image, 86, 136, 75, 25, background) > 60 &&
            Differing(image, 265, 136, 75, 25, background) > 60;
  }
  XDestroyImage(image);
  return shown;
}

static int ChildAlive(Watch* watch) {
  int status = 0;
  const pid_t done = waitpid(watch->pid, &status, WNOHANG);
  if (done == watch->pid) {
    // The child is reaped now and its number may be reused, so clearing it keeps WatchEnd from
    // signalling another process.
    watch->pid = 0;
    return 0;
  }
  return 1;
}

// One X event: keeps the table of top-levels and their places current.
// Returns the tracked window whose damage arrived, if any.
static Tracked* Handle(Watch* watch, XEvent* event) {
  switch (event->type) {
    case CreateNotify:
      if (event->xcreatewindow.parent == watch->root) {
        Track(watch, event->xcreatewindow.window, event->xcreatewindow.x, event->xcreatewindow.y,
              event->xcreatewindow.width, event->xcreatewindow.height);
      }
      return NULL;
    case ConfigureNotify: {
      Tracked* tracked = Find(watch, event->xconfigure.window);
      if (tracked != NULL) {
        tracked->x = event->xconfigure.x;
        tracked->y = event->xconfigure.y;
        tracked->width = event->xconfigure.width;
        tracked->height = event->xconfigure.height;
      }
      return NULL;
    }
    case MapNotify: {
      Tracked* tracked = Find(watch, event->xmap.window);
      if (tracked != NULL) {
        tracked->mapped = 1;
      }
      return NULL;
    }
    case UnmapNotify: {
      Tracked* tracked = Find(watch, event->xunmap.window);
      if (tracked != NULL) {
        tracked->mapped = 0;
      }
      return NULL;
    }
    default:
      break;
  }
  // The server assigns extension event numbers at run time, so this cannot be a case label.
  if (event->type == watch->damage_event_base + XDamageNotify) {
    const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)event;
    Tracked* tracked = Find(watch, damage->drawable);
    if (tracked != NULL) {
      return tracked;
    }
  }
  return NULL;
}

// Waits until an X event is queued or the deadline passes.
static int WaitEvent(Watch* watch, double deadline_ms) {
  // Events already read into Xlib's queue do not make the socket readable, so poll alone could
  // wait while one is ready.
  if (XPending(watch->display) > 0) {
    return 1;
  }
  const double left = deadline_ms - NowMs();
  if (left <= 0) {
    return 0;
  }
  struct pollfd fd = {ConnectionNumber(watch->display), POLLIN, 0};
  // Waits in slices of at most 10 ms so callers can check other things in between. With 3.4 ms
  // left it waits 4, rounding up so that the timeout is not zero.
  return poll(&fd, 1, left < 10 ? (int)left + 1 : 10) > 0 || XPending(watch->display) > 0;
}

int WatchFirstFrame(Watch* watch, double timeout_ms, int need_buttons) {
  const double deadline = watch->exec_ms + timeout_ms;
  while (NowMs() < deadline) {
    if (!WaitEvent(watch, deadline)) {
      // No event for a while: the child may have died, or its drawing may
      // have come before our damage object existed.
      if (!ChildAlive(watch)) {
        return -1;
      }
      if (watch->survey != NULL && ShowsFrame(watch, need_buttons)) {
        watch->frame_ms = NowMs();
        return 0;
      }
      continue;
    }
    XEvent event;
    XNextEvent(watch->display, &event);
    Tracked* damaged = Handle(watch, &event);
    if (damaged != NULL) {
      // Emptying the damage re-arms its notification; without this the window would send no
      // further events.
      XDamageSubtract(watch->display, damaged->damage, None, None);
    }
    if (watch->survey == NULL) {
      for (int i = 0; i < watch->tracked_count; ++i) {
        if (AtPlace(watch, &watch->tracked[i])) {
          watch->survey = &watch->tracked[i];
          watch->map_ms = NowMs();
          break;
        }
      }
      if (watch->survey == NULL) {
        continue;
      }
      // The window may have drawn before it was recognised, so recognition counts as damage and
      // its pixels are checked at once.
      damaged = watch->survey;
    }
    if (damaged == watch->survey) {
      if (watch->first_damage_ms == 0) {
        watch->first_damage_ms = NowMs();
      }
      if (ShowsFrame(watch, need_buttons)) {
        watch->frame_ms = NowMs();
        return 0;
      }
    }
  }
  return -1;
}

int WatchNextDamage(Watch* watch, double deadline_ms, XRectangle* box) {
  // WaitEvent also returns 0 after an empty slice, so the clock decides whether the wait is over.
  while (WaitEvent(watch, deadline_ms) || NowMs() < deadline_ms) {
    if (XPending(watch->display) == 0) {
      continue;
    }
    XEvent event;
    XNextEvent(watch->display, &event);
    Tracked* damaged = Handle(watch, &event);
    if (damaged == NULL || damaged != watch->survey) {
      if (damaged != NULL) {
        XDamageSubtract(watch->display, damaged->damage, None, None);
      }
      continue;
    }
    XserverRegion parts = XFixesCreateRegion(watch->display, NULL, 0);
    // Moves the accumulated damage into the region and re-arms the notification. Fetching the
    // region then waits for the server's reply, and its bounds merge separate rectangles into one
    // box.
    XDamageSubtract(watch->display, damaged->damage, None, parts);
    XRectangle bounds;
    int count = 0;
    XRectangle* rects = XFixesFetchRegionAndBounds(watch->display, parts, &count, &bounds);
    if (rects != NULL) {
      XFree(rects);
    }
    XFixesDestroyRegion(watch->display, parts);
    *box = bounds;
    return 0;
  }
  return -1;
}

int WatchEnd(Watch* watch) {
  int status = 0;
  // Besides skipping a child already reaped, this keeps 0 and -1 away from kill, where they would
  // address a whole process group or every process it may signal.
  if (watch->pid <= 0) {
    return status;
  }
  kill(watch->pid, SIGTERM);
  // Gives the child 300 * 10 ms, about 3 seconds, to end by itself. SIGKILL cannot be caught, so
  // the wait after it may block.
  for (int i = 0; i < 300; ++i) {
    if (waitpid(watch->pid, &status, WNOHANG) == watch->pid) {
      watch->pid = 0;
      return status;
    }
    usleep(10000);
  }
  kill(watch->pid, SIGKILL);
  waitpid(watch->pid, &status, 0);
  watch->pid = 0;
  return status;
}
