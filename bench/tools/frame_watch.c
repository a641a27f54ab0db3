// Measures one start of a program from outside: exec to first frame, then
// (with --idle S) its memory, CPU time and wake-ups while it sits untouched
// for S seconds. Prints one line of key=value pairs and ends the program.
//
// With --pointer outside the pointer rests in a corner of the screen,
// away from the window, from before the start; with --pointer inside it
// comes from there after the first frame and rests on the window's empty
// background. A program may keep working while the pointer rests over it
// (Wine polls the pointer while a leave is tracked). Without --pointer the
// pointer stays where it is. It is put back where it was at the end.
//
// Usage: frame_watch [--idle S] [--pointer outside|inside] [--question-only] [--log FILE]
//                    -- program [args...]
#define _GNU_SOURCE
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "first_frame.h"
#include "proc_sample.h"

// Keeps the X connection drained while the program idles, without touching it.
static void IdleFor(Watch* watch, double milliseconds) {
  const double until = NowMs() + milliseconds;
  while (NowMs() < until) {
    XRectangle box;
    WatchNextDamage(watch, until, &box);
  }
}

// A spot in the window's client area that no control covers: left of "Да",
// below the question.
enum { kRestX = 40, kRestY = 150 };

static void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, 0);
  XSync(display, False);
}

// The top-level window the pointer is over, None for the bare root.
static Window UnderPointer(const Watch* watch, int* x, int* y) {
  Window root = None, child = None;
  int in_x = 0, in_y = 0;
  unsigned int mask = 0;
  XQueryPointer(watch->display, watch->root, &root, &child, x, y, &in_x, &in_y, &mask);
  return child;
}

int main(int argc, char** argv) {
  double idle_s = 0;
  const char* pointer = NULL;
  int need_buttons = 1;
  const char* log_path = "/dev/null";
  int i = 1;
  for (; i < argc; ++i) {
    if (strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
      idle_s = atof(argv[++i]);
    } else if (strcmp(argv[i], "--pointer") == 0 && i + 1 < argc) {
      pointer = argv[++i];
    } else if (strcmp(argv[i], "--question-only") == 0) {
      need_buttons = 0;
    } else if (strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      log_path = argv[++i];
    } else if (strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    } else {
      break;
    }
  }
  if (i >= argc || (pointer != NULL && strcmp(pointer, "outside") != 0 && strcmp(pointer, "inside") != 0)) {
    fprintf(stderr,
            "usage: %s [--idle S] [--pointer outside|inside] [--question-only] [--log FILE]"
            " -- program [args...]\n",
            argv[0]);
    return 2;
  }
  Watch watch;
  if (WatchOpen(&watch) != 0) {
    return 1;
  }
  int was_x = 0, was_y = 0;
  if (pointer != NULL) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(watch.display, &event_base, &error_base, &major, &minor)) {
      fprintf(stderr, "frame_watch: the X server has no XTEST extension\n");
      return 1;
    }
    UnderPointer(&watch, &was_x, &was_y);
    MovePointer(watch.display, 1, 1);
  }
  const int log_fd = open(log_path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  WatchLaunch(&watch, argv + i, log_fd);
  if (WatchFirstFrame(&watch, 30000, need_buttons) != 0) {
    printf("error=no-first-frame\n");
    WatchEnd(&watch);
    if (pointer != NULL) {
      MovePointer(watch.display, was_x, was_y);
    }
    return 1;
  }
  ProcSample at_frame;
  SampleProcess(watch.pid, &at_frame);
  printf("first_frame_ms=%.3f map_ms=%.3f first_damage_ms=%.3f", watch.frame_ms - watch.exec_ms,
         watch.map_ms - watch.exec_ms, watch.first_damage_ms - watch.exec_ms);
  printf(" frame_cpu_ms=%.3f frame_hwm_kib=%ld frame_rss_kib=%ld", at_frame.run_ms, at_frame.hwm_kib,
         at_frame.rss_kib);
  if (pointer != NULL && strcmp(pointer, "inside") == 0) {
    MovePointer(watch.display, watch.centre_x + kRestX, watch.centre_y + kRestY);
  }
  if (idle_s > 0) {
    // Let start-up work that follows the first frame, and the pointer's
    // arrival, settle first.
    IdleFor(&watch, 1000);
    ProcSample before;
    ProcSample after;
    SampleProcess(watch.pid, &before);
    IdleFor(&watch, idle_s * 1000);
    if (SampleProcess(watch.pid, &after) == 0) {
      printf(
          " idle_s=%.1f idle_cpu_ms=%.3f idle_main_wakeups=%ld idle_all_wakeups=%ld"
          " idle_involuntary=%ld threads=%ld hwm_kib=%ld rss_kib=%ld",
          idle_s, after.run_ms - before.run_ms, after.main_wakeups - before.main_wakeups,
          after.all_wakeups - before.all_wakeups, after.all_involuntary - before.all_involuntary,
          after.threads, after.hwm_kib, after.rss_kib);
    }
    if (pointer != NULL) {
      int x = 0, y = 0;
      const Window under = UnderPointer(&watch, &x, &y);
      printf(" pointer_over_window=%d", watch.survey != NULL && under == watch.survey->window);
    }
  }
  printf("\n");
  fflush(stdout);
  WatchEnd(&watch);
  if (pointer != NULL) {
    MovePointer(watch.display, was_x, was_y);
  }
  XCloseDisplay(watch.display);
  return 0;
}
