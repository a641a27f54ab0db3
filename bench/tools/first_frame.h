// Starts a program and watches the X server, from outside, for its first
// frame: the new top-level mapped at the centred place of a 426 x 191 window
// with its content drawn. Works the same for every program, ours or a peer.
#ifndef BENCH_TOOLS_FIRST_FRAME_H
#define BENCH_TOOLS_FIRST_FRAME_H

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

enum { kSurveyWidth = 426, kSurveyHeight = 191, kMaxTracked = 512 };

typedef struct {
  Window window;
  Damage damage;
  int x, y, width, height;
  int mapped;
} Tracked;

typedef struct {
  Display* display;
  Window root;
  int damage_event_base;
  int centre_x, centre_y;  // where the window must land
  pid_t pid;
  Tracked tracked[kMaxTracked];
  int tracked_count;
  Tracked* survey;  // the window once it is at its place
  double exec_ms;   // monotonic times in milliseconds
  double map_ms;
  double first_damage_ms;
  double frame_ms;
} Watch;

double NowMs(void);

// Opens the display named by DISPLAY and starts watching its root.
int WatchOpen(Watch* watch);

// Forks and execs argv; stdout and stderr go to log_fd when it is >= 0.
pid_t WatchLaunch(Watch* watch, char* const argv[], int log_fd);

// Waits for the first frame. need_buttons: the frame must also show both
// answer buttons, not only the question. Returns 0, or -1 on timeout or
// when the child died.
int WatchFirstFrame(Watch* watch, double timeout_ms, int need_buttons);

// Waits for damage on the survey window and returns its bounding box in
// window coordinates, taken after a round trip. Returns -1 on timeout.
int WatchNextDamage(Watch* watch, double deadline_ms, XRectangle* box);

// Ends the child by its PID and reaps it; returns its wait status.
int WatchEnd(Watch* watch);

#endif
