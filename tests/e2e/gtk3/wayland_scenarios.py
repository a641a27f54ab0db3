"""The survey under mutter's Wayland session, through Xwayland and natively.

Through Xwayland the program places its window itself, and the bare-server
scenarios run as they are, with pointer and keys from the compositor's
remote-desktop input. Natively the compositor places the window and the
accessibility tree tells only places inside it (the window itself is at
(0, 0) there), so the pointer finds the window: No jumps only when the
pointer is on it.
"""

import shutil
import subprocess
import time
from pathlib import Path

import scenarios
from desktop import Desktop, Timeout, end_process, wait_for
from desktop_scenarios import check_no_complaints
from remote_input import RemoteInput
from run_e2e import Session
from scenarios import (QUESTION_VIEW, VERDICT_VIEW, WINDOW_HEIGHT, WINDOW_WIDTH, check,
                       check_equal, check_ends_cleanly, check_jump, uncovered_point)
from survey_app import Rect

NATIVE_ENTRIES = 10
# Where the run's signs of progress go (set by wayland.py): its time limit
# runs from the last one.
PROGRESS = None


def progress(text):
    """Says how far the run has come, in the log and as a sign of progress."""
    print(f"  {text}", flush=True)
    if PROGRESS is not None:
        with open(PROGRESS, "a") as signs:
            print(text, file=signs)


class RemoteDesktop(Desktop):
    """An X display (Xwayland) whose pointer and keys come from the compositor.

    A press sent right behind a move onto an X window was now and then lost
    on a busy machine: the program saw the pointer arrive, never the press,
    as if the press came before the compositor had given the window the
    pointer. So a press waits until the X server has the pointer where it
    was sent: only the compositor moves it there, and only onto a window
    that takes it."""

    def __init__(self, display, remote, x_window=True):
        super().__init__(display)
        self.remote = remote
        self.x_window = x_window

    def move(self, x, y):
        self.remote.move(x, y)

    def _x_pointer(self):
        return Desktop.pointer(self)

    def _reached(self, x, y):
        wait_for(lambda: self._x_pointer() == (x, y),
                 f"the compositor to give the window the pointer at {(x, y)}", timeout=5)

    def click(self):
        if self.x_window:
            self._reached(*self.remote.pointer())
        self.remote.click()

    def move_and_click(self, x, y):
        if self.x_window and (x, y) != self.remote.pointer() and self._x_pointer() == (x, y):
            # The X server's pointer stayed there when it left the last
            # window, and tells nothing: a pixel aside first, and back.
            self.remote.move(x + 1, y)
            self._reached(x + 1, y)
        self.remote.move(x, y)
        self.click()

    # The compositor takes each request at once, so these too reach the
    # program back to back.
    def moves(self, points):
        for x, y in points:
            self.remote.move(x, y)

    def move_press(self, x, y):
        self.move_and_click(x, y)

    def pointer(self):
        return self.remote.pointer()

    def keys(self, *names):
        self.remote.keys(*names)


class Context:
    """One mutter session: its monitors, its X display, its Wayland socket,
    and the programs a scenario started."""

    def __init__(self, survey, monitors, display, wayland_socket, remote_input=True, primary=0,
                 compositor_log=None):
        self.survey = survey
        self.compositor_log = Path(compositor_log) if compositor_log else None
        self.log_start = 0
        self.evidence = None
        # Side by side, left to right, tops aligned.
        lefts = [sum(width for width, _ in monitors[:i]) for i in range(len(monitors))]
        self.monitors = [Rect(left, 0, width, height)
                         for left, (width, height) in zip(lefts, monitors)]
        self.primary = self.monitors[primary]
        self.display = display
        self.wayland_socket = wayland_socket
        self.remote = RemoteInput() if remote_input else None
        self.sessions = []

    def session(self, native=False):
        # Natively there is no X window to wait for.
        session = Session(self.survey, self.display, "e2e-out", False,
                          window_manager=None if native else "mutter")
        session.desktop = RemoteDesktop(self.display, self.remote, x_window=not native)
        session.screen_readable = False
        # What the bare-server scenarios centre on; they run only where the
        # primary monitor is at the left.
        session.screen = (self.primary.width, self.primary.height)
        if not native:
            session.start = self._shown(session, session.start)
        self.sessions.append(session)
        return session

    @staticmethod
    def _shown(session, start):
        """Keys reach an X window once the compositor has given it the
        focus, which comes after it has mapped it."""
        def shown_start(*args, **kwargs):
            survey = start(*args, **kwargs)
            xid = session.desktop.window_of(survey.process.pid)
            wait_for(lambda: "_NET_WM_STATE_FOCUSED" in session.desktop.property(xid, "_NET_WM_STATE"),
                     "the compositor to show the window", timeout=5)
            return survey
        return shown_start

    def logs(self):
        return "\n".join(s.log() for session in self.sessions for s in session.runs if s.log())

    def begin(self, evidence):
        """A scenario begins: its logs go to the folder `evidence`, the
        compositor's from here on."""
        self.evidence = Path(evidence)
        shutil.rmtree(self.evidence, ignore_errors=True)
        self.evidence.mkdir(parents=True)
        self.log_start = self.compositor_log.stat().st_size if self.compositor_log else 0

    def compositor_said(self):
        """What the compositor wrote since the scenario began."""
        if not self.compositor_log:
            return ""
        with open(self.compositor_log, "rb") as log:
            log.seek(self.log_start)
            return log.read().decode(errors="replace")

    def check_compositor(self):
        """The compositor found fault with none of the program's requests
        (mutter warns of a "buggy client", such as a window presented with
        no time)."""
        said = [line for line in self.compositor_said().splitlines() if "Buggy client" in line]
        check(not said, "the compositor complained:\n" + "\n".join(said))

    def end_runs(self):
        """Ends the scenario's programs, keeping their output and the
        compositor's in the scenario's folder."""
        if self.evidence:
            runs = [survey for session in self.sessions for survey in session.runs]
            for index, survey in enumerate(runs):
                # Ended first, so that what it says on its way out is kept too.
                end_process(survey.process)
                Path(self.evidence, f"survey{index}.log").write_text(survey.log() + "\n")
        for session in self.sessions:
            session.close()
        self.sessions = []
        if self.remote:
            self.remote.calibrate()
        if self.evidence and self.compositor_log:
            Path(self.evidence, self.compositor_log.name).write_text(self.compositor_said())

    def close(self):
        self.end_runs()
        if self.remote:
            self.remote.stop()


def make_primary(index):
    """Makes monitor `index` (left to right) the primary one, keeping the
    layout, through mutter's DisplayConfig interface."""
    import dbus
    config = dbus.Interface(dbus.SessionBus().get_object("org.gnome.Mutter.DisplayConfig",
                                                         "/org/gnome/Mutter/DisplayConfig"),
                            "org.gnome.Mutter.DisplayConfig")
    serial, monitors, logical, _ = config.GetCurrentState()
    # The mode in use of each monitor, by connector.
    modes = {ident[0]: next(mode[0] for mode in modes if mode[6].get("is-current"))
             for ident, modes, _ in monitors}
    ordered = sorted(logical, key=lambda entry: entry[0])
    layout = [(dbus.Int32(x), dbus.Int32(y), dbus.Double(scale), dbus.UInt32(transform),
               i == index, [(ident[0], modes[ident[0]], dbus.Dictionary({}, signature="sv"))
                            for ident in idents])
              for i, (x, y, scale, transform, _, idents, _) in enumerate(ordered)]
    config.ApplyMonitorsConfig(serial, dbus.UInt32(1), layout,
                               dbus.Dictionary({}, signature="sv"))


def _xwayland(scenario):
    def run(context):
        scenario(context.session())
    run.__doc__ = scenario.__doc__
    return run


def xwayland_centred(context):
    """Through Xwayland the window is centred on the primary monitor and
    lies wholly on it, never across a seam, and nothing complains."""
    session = context.session()
    scenarios.park_pointer(session)
    survey = session.start()
    window = survey.window()
    primary = context.primary
    check_equal((window.left, window.top, window.width, window.height),
                (primary.left + (primary.width - WINDOW_WIDTH) // 2,
                 primary.top + (primary.height - WINDOW_HEIGHT) // 2, WINDOW_WIDTH, WINDOW_HEIGHT),
                f"window on the primary monitor {primary}")
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)
    check_no_complaints(survey)


def _jump(survey, before, timeout):
    """No's new place, or None if it stays put within timeout."""
    try:
        return wait_for(lambda: (r := survey.rect("Button2")) != before and r,
                        "No to jump", timeout=timeout)
    except Timeout:
        return None


def answer_time(session, survey):
    """How long the program takes, at most, to answer input from the
    compositor where the accessibility tree shows it: three Tabs, which
    bring the focus round to Yes again. The pointer's probes wait a few of
    these for No to jump before taking it that it stays: on a busy machine
    the answer comes later."""
    # Keys reach the window once the compositor has given it the focus.
    wait_for(lambda: survey.focused() == "Button1", "Yes to have the focus")
    slowest = 0.0
    for focus in ("Button2", "Button3", "Button1"):
        started = time.monotonic()
        session.desktop.keys("Tab")
        wait_for(lambda: survey.focused() == focus, f"{focus} to have the focus after Tab")
        slowest = max(slowest, time.monotonic() - started)
    return slowest


class Patience:
    """How long each probe waits for No to jump before taking it that it
    stays. A jump that comes after its wait is read as the next probe's,
    and sends the search astray, so each attempt waits twice as long as
    the one before: on two busy cores an answer now and then takes ten
    times its usual time."""

    def __init__(self, answer, attempt):
        scale = 2 ** attempt
        # Long enough for the program to have moved No and told so.
        self.sweep = max(0.2, 3 * answer) * scale
        self.probe = max(0.4, 3 * answer) * scale
        self.aside = max(1.0, 5 * answer) * scale


def _sweep(session, survey, monitors, patience):
    """Sweeps the pointer over every place No can have while the window is
    wholly on one of the monitors, in steps smaller than No, and returns
    the point that made it jump."""
    no = survey.rect("Button2")
    pause = patience.sweep
    for monitor in monitors:
        progress(f"sweeping the monitor {monitor}")
        for y in range(monitor.top + no.top, monitor.bottom - WINDOW_HEIGHT + no.bottom,
                       no.height - 3):
            for x in range(monitor.left + no.left, monitor.right - WINDOW_WIDTH + no.right,
                           no.width - 5):
                session.desktop.move(x, y)
                # The pointer must still be there when the program looks.
                if _jump(survey, no, pause):
                    return x, y
    raise AssertionError(f"No did not jump anywhere on the monitors {monitors}")


def _sure_point(ranges, no, yes):
    """A screen point inside No and outside Yes for every window corner
    still possible (ranges: the corner's left and top, each at most one No
    wide), or None."""
    (left_low, left_high), (top_low, top_high) = ranges
    for x in range(left_high + no.left, left_low + no.right):
        for y in range(top_high + no.top, top_low + no.bottom):
            # Where the point falls inside the window, over all corners.
            off_columns = x - left_low < yes.left or x - left_high >= yes.right
            off_rows = y - top_low < yes.top or y - top_high >= yes.bottom
            if off_columns or off_rows:
                return x, y
    return None


def _bisect(session, survey, ranges, axis, probe, patience):
    """Narrows ranges[axis] (where the window's corner may lie) to one
    value: probe(offset, no) is a point inside No exactly when the corner
    lies within one No below offset. Where Yes covers part of No a probe
    could miss for that reason, so No is first sent elsewhere."""
    ranges = list(ranges)
    sent = 0
    while ranges[axis][0] < ranges[axis][1]:
        no, yes = survey.rect("Button2"), survey.rect("Button1")
        near_yes = no.overlaps(Rect(yes.left - no.width, yes.top - no.height,
                                    yes.width + 2 * no.width, yes.height + 2 * no.height))
        point = _sure_point(ranges, no, yes) if near_yes and sent < 5 else None
        if point is not None:
            sent += 1
            # Away first: a pointer already there makes no motion.
            session.desktop.move(0, 0)
            session.desktop.move(*point)
            _jump(survey, no, patience.aside)
            continue
        low, high = ranges[axis]
        middle = (low + high) // 2
        session.desktop.move(*probe(middle, no))
        inside = _jump(survey, no, patience.probe)
        ranges[axis] = (low, middle) if inside else (middle + 1, high)
    return ranges


def _corner_hits(session, survey, origin, patience):
    """Whether the pointer just inside No's top-left corner, and then just
    inside its bottom-right one, makes it jump: only when origin is right
    to a pixel or two do both."""
    for corner in ((2, 2), (-3, -3)):
        for _ in range(5):
            no = survey.rect("Button2")
            x = (no.left if corner[0] > 0 else no.right) + corner[0]
            y = (no.top if corner[1] > 0 else no.bottom) + corner[1]
            yes = survey.rect("Button1")
            if not Rect(yes.left - 4, yes.top - 4, yes.width + 8, yes.height + 8).contains(x, y):
                break
            # Under Yes: send No elsewhere first.
            point = _clear_of_yes(survey)
            if point is None:
                return False
            session.desktop.move(origin[0] + point[0], origin[1] + point[1])
            _jump(survey, no, patience.aside)
        session.desktop.move(origin[0] + x, origin[1] + y)
        if not _jump(survey, no, patience.aside):
            return False
    return True


def locate_native_window(start, session, monitors, attempts=3):
    """The program as start() starts it, and where the compositor put its
    window, in screen coordinates. A probe the program saw late leads
    astray, so the place found is tried on No's corners; if they miss, the
    program starts afresh, with No in its first place, and the search
    waits longer."""
    missed = []
    survey = start()
    for attempt in range(attempts):
        if attempt:
            # Ended, its output kept with the scenario's; the pointer, left
            # where the window will be again, would move No before the sweep.
            end_process(survey.process)
            scenarios.park_pointer(session)
            survey = start()
        # The sweep puts the pointer on one place of No for each place the
        # window may have, and Yes takes the pointer where it lies over it.
        yes, no = survey.rect("Button1"), survey.rect("Button2")
        if no.overlaps(Rect(yes.left - 4, yes.top - 4, yes.width + 8, yes.height + 8)):
            missed.append(f"No at {no} lies against Yes, where a sweep may miss it")
            continue
        answer = answer_time(session, survey)
        patience = Patience(answer, attempt)
        progress(f"seeking the window; the program answers within {answer:.2f} s, "
                 f"a probe waits {patience.probe:.2f} s")
        try:
            origin = _locate(session, survey, monitors, patience)
        except AssertionError as error:  # a sweep the program saw too late
            missed.append(str(error))
            progress(missed[-1])
            continue
        if _corner_hits(session, survey, origin, patience):
            progress(f"found the window at {origin}")
            return survey, origin
        missed.append(f"the corners of No missed with the window at {origin}")
        progress(missed[-1])
    raise AssertionError(f"the pointer could not find the window in {attempts} attempts: "
                         + "; ".join(missed))


def _locate(session, survey, monitors, patience):
    first = survey.rect("Button2")
    x, y = _sweep(session, survey, monitors, patience)
    # The pointer was inside No: the window's corner lies one No around.
    ranges = [(x - first.right + 1, x - first.left), (y - first.bottom + 1, y - first.top)]
    # Along one axis the other axis' point is inside No for every offset
    # still possible: its largest one, plus No's place.
    ranges = _bisect(session, survey, ranges, 0,
                     lambda offset, no: (offset + no.left, ranges[1][1] + no.top), patience)
    ranges = _bisect(session, survey, ranges, 1,
                     lambda offset, no: (ranges[0][0] + no.left + no.width // 2, offset + no.top),
                     patience)
    return ranges[0][0], ranges[1][0]


def _clear_of_yes(survey):
    """A point of No at least a few pixels from Yes, which lies over it: the
    window's place is found to the pixel only as far as the probes were
    true, so aims stay off the edge."""
    yes = survey.rect("Button1")
    margin = 4
    return uncovered_point(survey.rect("Button2"),
                           [Rect(yes.left - margin, yes.top - margin, yes.width + 2 * margin,
                                 yes.height + 2 * margin)])


def _start_native(session, context):
    return session.start(env={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": context.wayland_socket,
                              "DISPLAY": ""})


def seatless(context):
    """On a display with no seat at all (no pointer, no keyboard) the window
    shows, borderless and laid out, and nothing complains."""
    session = context.session(native=True)
    survey = _start_native(session, context)
    window = survey.window()
    check_equal((window.width, window.height), (WINDOW_WIDTH, WINDOW_HEIGHT), "window size")
    for name, rect in QUESTION_VIEW.items():
        check_equal(survey.rect(name), rect, name)
    check(survey.running(), "the program ended")
    check_no_complaints(survey)


def compositor_lost(context):
    """A compositor of the scenario's own, ended under the running native
    program: it ends with code 1 and says which Wayland display it lost."""
    name = "survey-lost"
    socket = str(Path(context.wayland_socket).with_name(name))
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={name}",
                               "--idle-time=0", "--no-config"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: Path(socket).exists() or weston.poll() is not None, "the second weston's socket",
                 timeout=10)
        check(weston.poll() is None, f"the second weston ended at once with code {weston.returncode}")
        session = context.session(native=True)
        survey = session.start(env={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": socket, "DISPLAY": ""})
        end_process(weston)
        code = survey.wait_exit()
    finally:
        end_process(weston)
    check_equal(code, 1, "exit code after the compositor went away")
    check_equal(survey.log().splitlines(),
                [f'{Path(context.survey).name}: lost the connection to the Wayland display "{socket}".'],
                "what the program said")


def native(context):
    """As a native Wayland client: borderless, wholly on the screen, No
    jumps clear of the pointer, Yes then Exit ends with code 0, and nothing
    complains on standard error."""
    session = context.session(native=True)
    scenarios.park_pointer(session)

    def start():
        survey = _start_native(session, context)
        window = survey.window()
        # A frame drawn by the program itself would make the window larger
        # and move everything in it down and right.
        check_equal((window.width, window.height), (WINDOW_WIDTH, WINDOW_HEIGHT), "window size")
        for name, rect in QUESTION_VIEW.items():
            check_equal(survey.rect(name), rect, name)
        return survey
    survey, origin = locate_native_window(start, session, context.monitors)

    def to_screen(x, y):
        return origin[0] + x, origin[1] + y
    survey.to_screen = to_screen
    for entry in range(1, NATIVE_ENTRIES + 1):
        before, point = survey.rect("Button2"), _clear_of_yes(survey)
        if point is None:
            break
        session.desktop.move(*to_screen(*point))
        after = wait_for(lambda: (r := survey.rect("Button2")) != before and r,
                         f"No to jump away from {before}", timeout=5)
        check_jump(before, after, entry)
    placed = Rect(*origin, WINDOW_WIDTH, WINDOW_HEIGHT)
    check(any(m.contains(placed.left, placed.top) and m.contains(placed.right - 1, placed.bottom - 1)
              for m in context.monitors),
          f"the window {placed} is not wholly on one of the monitors {context.monitors}")
    scenarios.click_control(session, survey, "Button1")
    wait_for(lambda: all(survey.rect(n) == r for n, r in VERDICT_VIEW.items()), "the verdict view",
             timeout=5)
    scenarios.click_control(session, survey, "Button3")
    check_ends_cleanly(survey)
    check_no_complaints(survey)


def native_keyboard(context):
    """Natively, Tab walks the chain and Space on No ends the program."""
    session = context.session(native=True)
    scenarios.park_pointer(session)
    survey = _start_native(session, context)
    wait_for(lambda: survey.focused() == "Button1", "Yes to have the focus", timeout=5)
    session.desktop.keys("Tab")
    wait_for(lambda: survey.focused() == "Button2", "No to have the focus after Tab", timeout=5)
    session.desktop.keys("space")
    check_ends_cleanly(survey)
    check_no_complaints(survey)


SCENARIOS = {
    "xwayland_centred": xwayland_centred,
    **{f"xwayland_{name}": _xwayland(getattr(scenarios, name)) for name in (
        "geometry", "evade", "answer_yes", "keyboard_no", "keyboard_chain", "keyboard_after_yes",
        "close_request", "appear_under_pointer")},
    "native": native,
    "native_keyboard": native_keyboard,
}
COMPOSITOR_SCENARIOS = {"mutter": SCENARIOS,
                        "weston": {"seatless": seatless, "compositor_lost": compositor_lost}}
