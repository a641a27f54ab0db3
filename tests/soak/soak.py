#!/usr/bin/python3
"""Soak of the GTK survey on a private X display, with the real pointer.

    soak.py --survey PATH [--entries N] [--keys N]

Moves the pointer onto No N times (default 10000); after every entry No
must have jumped wholly inside the window, clear of its old span and of the
pointer. Then presses Tab and Shift+Tab in fast bursts, answers Yes with the
pointer, repeats Space on the parked Yes, and leaves with Exit: the window
must still answer and the program end with code 0. Resident memory is read
at the start, after a warm-up and at the end of the entries. Should No come
to rest exactly under Yes, where no pointer can reach it, that run ends as
above and a new one makes the remaining entries.
"""

import argparse
import sys
import tempfile
import time
from pathlib import Path

from private_session import ensure_pyatspi, key_burst, resident_kib, run_in_private_session

# Growth of resident memory allowed between the warm-up sample and the end;
# a leak of a few hundred bytes per entry exceeds it over a full soak.
RSS_GROWTH_LIMIT_KIB = 8 * 1024


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--survey", required=True, help="the survey executable (GTK build)")
    parser.add_argument("--entries", type=int, default=10000, help="pointer entries into No")
    parser.add_argument("--keys", type=int, default=600, help="length of each key burst")
    parser.add_argument("--inner-display", help=argparse.SUPPRESS)
    return parser.parse_args()


def enter_repeatedly(survey, desktop, first, last, rss):
    """Entries first..last into No; returns the last one made. Stops early
    when No has come to rest wholly under Yes, where no pointer reaches it."""
    from desktop import wait_for
    from scenarios import check, check_jump, reachable_point
    pid = survey.process.pid
    warm_up = first + min(200, (last - first + 1) // 10)
    started = time.monotonic()
    for entry in range(first, last + 1):
        before = survey.rect("Button2")
        point = reachable_point(before, survey.rect("Button1"))
        if point is None:
            # Only Yes lying exactly on it hides it whole: no pointer can reach it.
            print(f"entry {entry}: No came to rest wholly under Yes; this run ends here")
            return entry - 1
        desktop.move(*survey.to_screen(*point))
        after = wait_for(lambda: (r := survey.rect("Button2")) != before and r,
                         f"entry {entry}: No to jump away from {before}", timeout=5)
        check_jump(before, after, entry)
        check(not after.contains(*point), f"entry {entry}: No landed under the pointer at {point}")
        if entry == warm_up:
            rss["warm"] = resident_kib(pid)
        if entry % 1000 == 0:
            print(f"  {entry} entries, {time.monotonic() - started:.0f} s in this run, "
                  f"VmRSS {resident_kib(pid)} KiB", flush=True)
    return last


def finish(survey, desktop, display, keys):
    """Key bursts, Yes, Space on the parked Yes, Exit: the window answers to
    the end and the program ends with code 0."""
    from desktop import wait_for
    from scenarios import QUESTION_VIEW, VERDICT_VIEW, centre, check, check_equal, wait_for_view
    # Burst lengths are not whole cycles of three, so each burst must leave
    # the focus on a different button.
    park = (5, 5)
    desktop.move(*park)
    cycles = max(1, keys // 3)
    for key, count, focus in (("Tab", 3 * cycles + 1, "Button2"),
                              ("shift+Tab", 3 * cycles + 2, "Button3"),
                              ("Tab", 1, "Button1")):
        key_burst(display, key, count)
        wait_for(lambda: survey.focused() == focus, f"{focus} to have the focus after {count} x {key}")
    check_equal(survey.rect("Button3"), QUESTION_VIEW["Button3"], "Exit after the bursts")
    check_equal(survey.rect("Button1"), QUESTION_VIEW["Button1"], "Yes after the bursts")
    print(f"key bursts: {3 * cycles + 1} x Tab, {3 * cycles + 2} x Shift+Tab; focus where expected")

    desktop.move_and_click(*survey.to_screen(*centre(survey.rect("Button1"))))
    wait_for_view(survey, VERDICT_VIEW, "the verdict view after Yes")
    desktop.move(*park)
    wait_for(lambda: survey.focused() == "Button1", "Yes to keep the focus after its click")
    spaces = 3 * cycles
    key_burst(display, "space", spaces)
    time.sleep(0.5)
    check(survey.running(), f"{spaces} x Space on the parked Yes ended the program")
    wait_for_view(survey, VERDICT_VIEW, "the verdict view after Space on Yes")
    check_equal(survey.focused(), "Button1", "focus after the Space burst")
    print(f"Space burst: {spaces} x Space on the parked Yes; verdict view kept")

    desktop.move_and_click(*survey.to_screen(*centre(survey.rect("Button3"))))
    check_equal(survey.wait_exit(), 0, "exit code after Exit")
    print("Yes -> Exit: exit code 0")


def soak(args):
    from desktop import Desktop, wait_for
    from scenarios import check
    from survey_app import Survey

    desktop = Desktop(args.inner_display)
    done = 0
    run = 0
    started = time.monotonic()
    while done < args.entries:
        run += 1
        desktop.move(5, 5)
        survey = Survey(str(Path(args.survey).resolve()), args.inner_display,
                        Path(tempfile.mkdtemp(prefix="soak-")))
        try:
            wait_for(lambda: survey.focused() == "Button1", "Yes to have the focus at start")
            rss = {"start": resident_kib(survey.process.pid)}
            reached = enter_repeatedly(survey, desktop, done + 1, args.entries, rss)
            rss["end"] = resident_kib(survey.process.pid)
            print(f"run {run}: entries {done + 1}..{reached}, never caught, always inside; VmRSS KiB: " +
                  ", ".join(f"{k} {v}" for k, v in rss.items()))
            if "warm" in rss:
                growth = rss["end"] - rss["warm"]
                check(growth <= RSS_GROWTH_LIMIT_KIB,
                      f"resident memory grew by {growth} KiB after the warm-up")
            done = reached
            finish(survey, desktop, args.inner_display, args.keys)
        finally:
            log = survey.log()
            survey.stop()
            if log:
                print(f"survey's output:\n{log}")
    elapsed = time.monotonic() - started
    print(f"soak: {done} entries in {run} run(s), {elapsed:.1f} s")
    return 0


def main():
    ensure_pyatspi(__file__)
    args = parse_arguments()
    survey = Path(args.survey).resolve()
    if not survey.is_file():
        sys.exit(f"not an executable: {survey}")
    argv = ["--survey", str(survey), "--entries", str(args.entries), "--keys", str(args.keys)]
    # A full soak takes minutes; allow about 50 ms per entry on a slow machine.
    outer = run_in_private_session(__file__, argv, args.inner_display, timeout=120 + args.entries // 20)
    if outer is not None:
        return outer
    try:
        return soak(args)
    except AssertionError as failure:
        print(f"FAIL: {failure}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
