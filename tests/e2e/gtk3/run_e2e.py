#!/usr/bin/python3
"""End-to-end tests of the GTK3 survey on a private X display.

    run_e2e.py --survey PATH [--scenario NAME]... [--out DIR] [--update-references]
               [--window-manager openbox|xfwm4|mutter]

Each run starts its own Xvfb and its own D-Bus session (which brings up the
accessibility bus), runs the scenarios in it and ends everything it started.
Without --scenario every scenario runs; --list names them. With
--window-manager they run under that window manager instead of on the bare
server.
"""

import argparse
import importlib.util
import os
import shutil
import sys
import tempfile
import time
import traceback
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--survey", help="the survey executable")
    parser.add_argument("--x-pointer", help="the x_pointer helper (moves and presses in one flush)")
    parser.add_argument("--scenario", action="append", help="scenario to run (repeatable)")
    parser.add_argument("--out", default="e2e-out",
                        help="where failing screenshots (or the demo's) are kept")
    parser.add_argument("--update-references", action="store_true",
                        help="write the reference screenshots instead of comparing")
    parser.add_argument("--list", action="store_true", help="name the scenarios and stop")
    parser.add_argument("--window-manager", help="run under this window manager")
    parser.add_argument("--inner-display", help=argparse.SUPPRESS)
    return parser.parse_args()


def ensure_pyatspi():
    """pyatspi comes with Debian's python3, which need not be the python3
    first on PATH: run again with that one."""
    if importlib.util.find_spec("pyatspi") is None:
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.access(system, os.X_OK):
            os.execv(system, [system, str(Path(__file__).resolve()), *sys.argv[1:]])
        sys.exit("pyatspi is missing: install python3-pyatspi (scripts/install-deps test)")


class Session:
    """What a scenario gets: the display, where to put images, and a way to
    start the program (every run it starts is ended afterwards)."""

    def __init__(self, survey, display, out, update, x_pointer=None, window_manager=None):
        from desktop import Desktop
        self.executable = survey
        self.window_manager = window_manager
        # Whether the X screen shows what a person sees (not so where a
        # compositor draws X windows itself, as Xwayland's do).
        self.screen_readable = True
        self.desktop = Desktop(display, x_pointer)
        self.screen = (1280, 1024)
        self.out = out
        self.update = update
        self.workdir = tempfile.mkdtemp(prefix="survey-e2e-")
        self.runs = []

    def start(self, narrow_face=True, env=None):
        from survey_app import Survey
        workdir = Path(self.workdir, f"run{len(self.runs)}")
        workdir.mkdir(mode=0o700)
        survey = Survey(self.executable, self.desktop.display, workdir, narrow_face, env)
        self.runs.append(survey)
        if self.window_manager:
            self._wait_until_placed(survey)
        return survey

    def _wait_until_placed(self, survey):
        """A window manager maps the window once it has placed it; until
        then GTK knows only where it asked to be. What a person sees comes
        later still."""
        from desktop import wait_for
        xid = self.desktop.window_of(survey.process.pid)

        def placed():
            # X counts device pixels, the accessibility tree GTK's own,
            # which GDK_SCALE makes larger.
            window = survey.window()
            left, top, width, _ = self.desktop.geometry(xid)
            scale = round(width / window.width) if window.width else 1
            return (left, top) == (window.left * scale, window.top * scale)
        wait_for(placed, "the window manager to place the window", timeout=5)
        if not self.screen_readable:
            return

        # A compositing window manager shows the window black until it has
        # painted it; the theme's background is light.
        def painted():
            left, top, width, height = self.desktop.geometry(xid)
            return self.desktop.screenshot((left, top, width, height)).convert("L").getextrema()[1] > 200
        wait_for(painted, "the window manager to paint the window", timeout=5)

    def close(self):
        for survey in self.runs:
            survey.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)


def all_scenarios():
    """The scenarios by name, and those only run when named."""
    import desktop_scenarios
    import fault_scenarios
    import scaled
    import screen_reader
    from scenarios import EXTRA, SCENARIOS
    return {**SCENARIOS, **scaled.SCENARIOS, **desktop_scenarios.SCENARIOS,
            **fault_scenarios.SCENARIOS, **screen_reader.SCENARIOS}, EXTRA


def run_inside(args):
    """In the D-Bus session, on the display: runs the scenarios."""
    SCENARIOS, EXTRA = all_scenarios()
    names = args.scenario or list(SCENARIOS)
    window_manager = None
    if args.window_manager:
        from window_manager import WindowManager
        started = time.monotonic()
        window_manager = WindowManager(args.window_manager, args.inner_display)
        print(f"{args.window_manager} manages {args.inner_display} "
              f"({time.monotonic() - started:.2f} s)")
    try:
        return run_scenarios(args, names, SCENARIOS, EXTRA, window_manager)
    finally:
        if window_manager:
            window_manager.stop()


def run_scenarios(args, names, SCENARIOS, EXTRA, window_manager):
    passed = failed = 0
    for name in names:
        scenario = SCENARIOS.get(name) or EXTRA[name]
        out = Path(args.out) if len(names) == 1 else Path(args.out, name)
        session = Session(args.survey, args.inner_display, out, args.update_references,
                          args.x_pointer, window_manager)
        started = time.monotonic()
        try:
            scenario(session)
        except Exception as error:  # report every failure the same way
            failed += 1
            logs = "\n".join(s.log() for s in session.runs if s.log())
            print(f"FAIL {name} ({time.monotonic() - started:.2f} s): {error}")
            if not isinstance(error, AssertionError):
                traceback.print_exc()
            if logs:
                print(f"  survey's output:\n{logs}")
        else:
            passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.2f} s)")
        finally:
            session.close()
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


def run_outside(args):
    """Starts Xvfb and a D-Bus session, and runs this script again inside."""
    from desktop import Xvfb, run_inner
    survey = Path(args.survey).resolve()
    if not os.access(survey, os.X_OK):
        sys.exit(f"not an executable: {survey}")
    xvfb = Xvfb()
    # No DISPLAY in the session itself: the accessibility bus then needs no
    # X connection and goes away with the session, not with the X server.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "DISPLAY")}
    command = ["dbus-run-session", "--", sys.executable, str(Path(__file__).resolve()),
               "--survey", str(survey), "--out", str(Path(args.out).resolve()),
               "--inner-display", xvfb.display]
    if args.x_pointer:
        command += ["--x-pointer", str(Path(args.x_pointer).resolve())]
    for name in args.scenario or []:
        command += ["--scenario", name]
    if args.window_manager:
        command += ["--window-manager", args.window_manager]
    if args.update_references:
        command.append("--update-references")
    # The accessibility bus puts its socket under XDG_RUNTIME_DIR: a private
    # one keeps runs side by side apart.
    runtime = tempfile.TemporaryDirectory(prefix="survey-e2e-runtime-")
    env["XDG_RUNTIME_DIR"] = runtime.name
    try:
        return run_inner(command, env, xvfb)
    finally:
        runtime.cleanup()


def main():
    args = parse_arguments()
    ensure_pyatspi()
    if args.list:
        print("\n".join(all_scenarios()[0]))
        return 0
    if not args.survey:
        sys.exit("--survey PATH is required")
    from window_manager import COMMANDS
    if args.window_manager and args.window_manager not in COMMANDS:
        sys.exit(f"unknown window manager {args.window_manager}; known: {', '.join(COMMANDS)}")
    if args.scenario:
        SCENARIOS, EXTRA = all_scenarios()
        unknown = [n for n in args.scenario if n not in SCENARIOS and n not in EXTRA]
        if unknown:
            sys.exit(f"unknown scenario {', '.join(unknown)}; known: {', '.join(SCENARIOS)}")
    return run_inside(args) if args.inner_display else run_outside(args)


if __name__ == "__main__":
    sys.exit(main())
