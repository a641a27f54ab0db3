#!/usr/bin/python3
"""Ways out of the GTK survey under stress, on a private X display.

    close_paths.py --survey PATH [--scenario NAME]...

A close request while No is jumping, two close requests back to back, a
close request as soon as the window exists, and the X server going away.
The program must end every time, never hang, and end with code 0 wherever
its window was closed.
"""

import argparse
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from private_session import ensure_pyatspi, run_in_private_session

from desktop import request_close  # noqa: E402  (on the path private_session sets)

EXIT_TIMEOUT = 10.0


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--survey", required=True, help="the survey executable (GTK build)")
    parser.add_argument("--scenario", action="append", help="scenario to run (repeatable)")
    parser.add_argument("--inner-display", help=argparse.SUPPRESS)
    return parser.parse_args()


class Runs:
    """Starts the program as the scenarios need and ends whatever is left."""

    def __init__(self, executable, display):
        self.executable = executable
        self.display = display
        self.started = []

    def workdir(self):
        return Path(tempfile.mkdtemp(prefix="close-paths-"))

    def survey(self, display=None):
        """A run read through AT-SPI (waits until the window is up)."""
        from survey_app import Survey
        survey = Survey(self.executable, display or self.display, self.workdir())
        self.started.append(survey.process)
        return survey

    def bare(self, display=None):
        """A run that nothing waits for: the caller looks for its window."""
        from survey_app import pinned_environment
        workdir = self.workdir()
        env = pinned_environment(display or self.display, workdir)
        log = open(workdir / "survey.stderr", "w+")
        process = subprocess.Popen([self.executable], env=env, stdout=log, stderr=log)
        process.log = log
        self.started.append(process)
        return process

    def end(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()


def wait_exit(process, what):
    from scenarios import check
    try:
        code = process.wait(EXIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{what}: the program did not end within {EXIT_TIMEOUT:.0f} s") from None
    check(code >= 0, f"{what}: the program died of signal {-code}")
    return code


def any_window(display, pid):
    """The process's top-level X window, mapped or not, as soon as it exists.
    GTK's hidden client-leader window carries the same pid; it is its own
    leader, which tells it apart."""
    env = {"DISPLAY": display, "PATH": "/usr/bin:/bin"}
    result = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=env, capture_output=True,
                            text=True, check=False)
    for xid in map(int, result.stdout.split()):
        leader = subprocess.run(["xprop", "-id", str(xid), "WM_CLIENT_LEADER"], env=env,
                                capture_output=True, text=True, check=False).stdout
        if "#" in leader and int(leader.rsplit("#", 1)[1], 16) != xid:
            return xid
    return None


def close_during_jump(runs):
    """The close request arrives while No's placement runs."""
    from desktop import Desktop
    from scenarios import aim_at_no, check_equal, enter_no, under_yes
    desktop = Desktop(runs.display)
    for run, entries in enumerate((0, 5, 20)):
        desktop.move(5, 5)
        survey = runs.survey()
        xid = desktop.window_of(survey.process.pid)
        for _ in range(entries):
            if under_yes(survey):
                break  # no pointer reaches No there: the close comes now
            enter_no(desktop_session(desktop), survey)
        if under_yes(survey):
            print(f"  run {run}: No lies exactly under Yes; closed without a last entry")
            request_close(runs.display, xid)
            check_equal(wait_exit(survey.process, f"run {run}"), 0, f"run {run}: exit code")
            continue
        point = aim_at_no(survey, f"run {run}")
        desktop.move(*survey.to_screen(*point))  # no wait: the jump may be running
        request_close(runs.display, xid)
        check_equal(wait_exit(survey.process, f"run {run}"), 0, f"run {run}: exit code")


def two_close_requests(runs):
    """Two requests back to back, in both views."""
    from desktop import Desktop, wait_for
    from scenarios import VERDICT_VIEW, check_equal, click_control, wait_for_view
    desktop = Desktop(runs.display)
    for verdict in (False, True):
        desktop.move(5, 5)
        survey = runs.survey()
        if verdict:
            click_control(desktop_session(desktop), survey, "Button1")
            wait_for_view(survey, VERDICT_VIEW, "the verdict view")
        xid = wait_for(lambda: desktop.window_of(survey.process.pid), "the window")
        request_close(runs.display, xid, count=2)
        check_equal(wait_exit(survey.process, "two requests"), 0, "exit code after two requests")


def close_at_start_up(runs):
    """The request comes as soon as the window exists, before it is shown."""
    from desktop import wait_for
    from scenarios import check_equal
    for run in range(3):
        process = runs.bare()
        xid = wait_for(lambda: any_window(runs.display, process.pid) or process.poll() is not None,
                       "the window to exist", timeout=15, interval=0.001)
        if process.poll() is None:
            request_close(runs.display, xid)
        check_equal(wait_exit(process, f"run {run}"), 0, f"run {run}: exit code")


def display_lost(runs):
    """The X server goes away under the running program."""
    from desktop import Desktop, Xvfb
    from scenarios import check
    xvfb = Xvfb()
    try:
        desktop = Desktop(xvfb.display)
        process = runs.bare(xvfb.display)
        desktop.window_of(process.pid)
        time.sleep(0.3)
    finally:
        xvfb.stop()
    code = wait_exit(process, "display lost")
    process.log.seek(0)
    said = process.log.read().strip().splitlines()
    # GDK ends the program with 1 when its display connection breaks.
    check(code == 1, f"display lost: exit code {code}, expected 1" +
          (f"; it said: {said[-1]}" if said else ""))


def desktop_session(desktop):
    """What the end-to-end helpers expect of a session: its desktop."""
    class _Session:
        pass
    session = _Session()
    session.desktop = desktop
    return session


SCENARIOS = {
    "close_during_jump": close_during_jump,
    "two_close_requests": two_close_requests,
    "close_at_start_up": close_at_start_up,
    "display_lost": display_lost,
}


def run_inside(args):
    failed = 0
    for name in args.scenario or list(SCENARIOS):
        runs = Runs(str(Path(args.survey).resolve()), args.inner_display)
        started = time.monotonic()
        try:
            SCENARIOS[name](runs)
        except Exception as error:  # every failure is reported the same way
            failed += 1
            print(f"FAIL {name} ({time.monotonic() - started:.2f} s): {error}")
        else:
            print(f"PASS {name} ({time.monotonic() - started:.2f} s)")
        finally:
            runs.end()
    return 1 if failed else 0


def main():
    ensure_pyatspi(__file__)
    args = parse_arguments()
    unknown = [n for n in args.scenario or [] if n not in SCENARIOS]
    if unknown:
        sys.exit(f"unknown scenario {', '.join(unknown)}; known: {', '.join(SCENARIOS)}")
    argv = ["--survey", str(Path(args.survey).resolve())]
    for name in args.scenario or []:
        argv += ["--scenario", name]
    outer = run_in_private_session(__file__, argv, args.inner_display, timeout=300)
    return outer if outer is not None else run_inside(args)


if __name__ == "__main__":
    sys.exit(main())
