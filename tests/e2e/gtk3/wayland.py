#!/usr/bin/python3
"""The GTK3 survey under GNOME's compositor, headless: through Xwayland and
as a native Wayland client; or natively under weston's headless compositor,
whose display has no seat at all.

    wayland.py --survey PATH [--compositor mutter|weston] [--monitors WxH[,WxH...]]
               [--scenario NAME]... [--out DIR]

The compositor runs inside a private mount and network namespace with a
private /tmp (so its display sockets can meet no other display), in a D-Bus
session of its own. mutter runs with Wayland and its X server on virtual
monitors, and input goes through its RemoteDesktop interface; what a person
sees is read through the accessibility tree.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

WAYLAND_NAME = "survey-wayland"
# How many failed tries keep their logs in the output's failures/ folder.
KEPT_FAILURES = 20
RUNTIME = "/tmp/runtime"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--survey", required=True, help="the survey executable (GTK build)")
    parser.add_argument("--compositor", choices=("mutter", "weston"), default="mutter")
    parser.add_argument("--monitors", default="1280x800",
                        help="virtual monitors, left to right; the first is the primary")
    parser.add_argument("--primary", type=int, default=0,
                        help="which monitor is the primary one, counted from 0 at the left")
    parser.add_argument("--scenario", action="append", help="scenario to run (repeatable)")
    parser.add_argument("--timeout", type=float, default=110,
                        help="seconds the run may go without a sign of progress (a scenario "
                             "beginning or ending, a sweep for the native window)")
    parser.add_argument("--out", default="e2e-out",
                        help="where the outcome and the logs go: the compositor's, and each "
                             "scenario's in scenarios/NAME (a failed try's kept in failures/)")
    parser.add_argument("--stage", choices=("namespace", "inside", "weston-client"),
                        help=argparse.SUPPRESS)
    return parser.parse_args()


def monitors(text):
    return [tuple(int(v) for v in size.split("x")) for size in text.split(",")]


def inner_arguments(args, stage):
    argv = [sys.executable, str(Path(__file__).resolve()), "--survey", args.survey,
            "--compositor", args.compositor, "--monitors", args.monitors,
            "--primary", str(args.primary), "--stage", stage,
            "--out", args.out]
    for name in args.scenario or []:
        argv += ["--scenario", name]
    return argv


def run_outside(args):
    """Starts the namespace; everything in it ends with it."""
    # Outside /tmp, which the namespace hides.
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    results = out / "results"
    results.unlink(missing_ok=True)
    progress = out / "progress"
    progress.unlink(missing_ok=True)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                        "AT_SPI_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
    # A pid namespace too: when its first process ends, so does all in it.
    process = subprocess.Popen(["unshare", "--mount", "--net", "--pid", "--fork", "--mount-proc",
                                "--kill-child", *inner_arguments(args, "namespace")],
                               env=env, start_new_session=True)
    # The scenarios' outcome is all that counts: a namespace still winding
    # down 15 s after they wrote it (a compositor or bus stuck on its way out
    # on a busy machine) is ended, not waited for. The time limit runs from
    # the last sign of progress (a scenario that began or ended, a sweep for
    # the native window), so that a busy machine, slower at each step, still
    # gets through all of them.
    last_sign = time.monotonic()
    signs = 0
    done_at = None
    while process.poll() is None:
        now = time.monotonic()
        seen = len(progress.read_text().splitlines()) if progress.exists() else 0
        if seen != signs:
            signs, last_sign = seen, now
        if done_at is None and results.exists():
            done_at = now
        if now - last_sign > args.timeout or (done_at is not None and now - done_at > 15):
            os.killpg(process.pid, 9)
            process.wait()
            if done_at is None:
                print(f"FAIL: no sign of progress for {args.timeout:.0f} s"
                      + (f" (the last sign: {progress.read_text().splitlines()[-1]})" if signs else ""))
                return 1
            print("the namespace did not end 15 s after the scenarios; ended it")
            break
        time.sleep(0.1)
    # The compositor's exit code does not carry the scenarios' outcome.
    outcome = results.read_text() if results.exists() else ""
    if outcome.strip() != "0 failed":
        print(f"FAIL: {outcome.strip() or 'the scenarios did not run to the end'}; "
              f"the compositor's log: {out / (args.compositor + '.log')}, each scenario's "
              f"in {out / 'scenarios'}, failed tries' in {out / 'failures'}")
        return 1
    return 0


def paths_in_tmp(args):
    """The first folders below /tmp that hold this script, the program or
    the output."""
    tops = set()
    for path in (HERE, Path(args.survey), Path(args.out)):
        parts = Path(path).resolve().parts
        if len(parts) > 2 and parts[1] == "tmp":
            tops.add(parts[2])
    return tops


def run_namespace(args):
    """In the private namespace: a private /tmp, then the compositor in a
    D-Bus session, which runs this script once more as its client."""
    # The host's /tmp stays reachable through an open directory, so what
    # this run needs from it (a checkout or build there) comes back in.
    host_tmp = os.open("/tmp", os.O_RDONLY | os.O_DIRECTORY)
    subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/tmp"], check=True)
    for top in sorted(paths_in_tmp(args)):
        Path("/tmp", top).mkdir()
        subprocess.run(["mount", "--bind", "--no-canonicalize", f"/proc/self/fd/{host_tmp}/{top}",
                        f"/tmp/{top}"], check=True, pass_fds=(host_tmp,))
    os.close(host_tmp)
    os.mkdir("/tmp/.X11-unix", 0o1777)
    os.chmod("/tmp/.X11-unix", 0o1777)
    os.mkdir(RUNTIME, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=RUNTIME, HOME=RUNTIME, GSETTINGS_BACKEND="memory")
    if args.compositor == "mutter":
        # mutter runs its client and quits when it ends.
        command = ["mutter", "--headless", "--wayland", "--sm-disable",
                   f"--wayland-display={WAYLAND_NAME}"]
        for width, height in monitors(args.monitors):
            command.append(f"--virtual-monitor={width}x{height}")
        command += ["--", *inner_arguments(args, "inside")]
    else:
        command = inner_arguments(args, "weston-client")
    started = time.monotonic()
    results = Path(args.out, "results")
    with open(Path(args.out, f"{args.compositor}.log"), "w") as log:
        session = subprocess.Popen(["dbus-run-session", "--", *command], env=env, stderr=log)
        # A compositor that hangs on its way out, as mutter sometimes does on
        # a busy machine, must not hold the run once the scenarios are done:
        # ending here ends everything in the namespace.
        done_at = None
        while session.poll() is None:
            if done_at is None and results.exists():
                done_at = time.monotonic()
            if done_at is not None and time.monotonic() - done_at > 10:
                print(f"{args.compositor} did not end 10 s after the scenarios; ending it")
                session.kill()
                break
            time.sleep(0.1)
        code = session.wait()
    print(f"{args.compositor} ran {time.monotonic() - started:.2f} s and ended with code {code}")
    return 0


def run_weston_client(args):
    """In the D-Bus session: weston, headless, and the scenarios as its
    client; weston is ended by its pid."""
    from desktop import end_process, wait_for
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={WAYLAND_NAME}",
                               "--idle-time=0", "--no-config"], stdout=subprocess.DEVNULL)
    try:
        wait_for(lambda: Path(RUNTIME, WAYLAND_NAME).exists() or weston.poll() is not None,
                 "weston's socket", timeout=10)
        return run_inside(args)
    finally:
        end_process(weston)


def keep_evidence(out, name, attempt):
    """Copies a failed try's logs where later runs leave them, the newest
    KEPT_FAILURES of them; returns the folder."""
    failures = Path(out, "failures")
    kept = Path(failures, f"{time.strftime('%Y%m%d-%H%M%S')}-{name}-try{attempt}")
    shutil.copytree(Path(out, "scenarios", name), kept, dirs_exist_ok=True)
    for old in sorted(failures.iterdir())[:-KEPT_FAILURES]:
        shutil.rmtree(old, ignore_errors=True)
    return kept


def run_inside(args):
    """The compositor's client: runs the scenarios and writes how many failed."""
    import wayland_scenarios
    known = wayland_scenarios.COMPOSITOR_SCENARIOS[args.compositor]
    names = args.scenario or list(known)
    failed = 0
    wayland_scenarios.PROGRESS = Path(args.out, "progress")
    if args.primary:
        wayland_scenarios.make_primary(args.primary)
    context = wayland_scenarios.Context(args.survey, monitors(args.monitors),
                                        os.environ.get("DISPLAY"),
                                        str(Path(RUNTIME, WAYLAND_NAME)),
                                        remote_input=args.compositor == "mutter",
                                        primary=args.primary,
                                        compositor_log=Path(args.out, f"{args.compositor}.log"))
    try:
        for name in names:
            # On a busy machine the sweep for the native window now and then
            # finds it in the wrong place: a failed scenario gets one more
            # try in a fresh start, and both must fail for it to count.
            # Every retry is told.
            for attempt in (1, 2):
                started = time.monotonic()
                with open(wayland_scenarios.PROGRESS, "a") as progress:
                    print(f"{name} began, try {attempt}", file=progress)
                context.begin(Path(args.out, "scenarios", name))
                passed = False
                try:
                    known[name](context)
                    context.check_compositor()
                except Exception as error:  # every failure is reported the same way
                    print(f"{'FAIL' if attempt == 2 else 'RETRY'} {name} "
                          f"({time.monotonic() - started:.2f} s): {error}")
                    if not isinstance(error, AssertionError):
                        traceback.print_exc()
                    if context.logs():
                        print(f"  survey's output:\n{context.logs()}")
                    failed += attempt == 2
                else:
                    print(f"PASS {name} ({time.monotonic() - started:.2f} s)"
                          + (" on the second try" if attempt == 2 else ""))
                    passed = True
                finally:
                    context.end_runs()
                    if not passed:
                        print(f"  its logs: {keep_evidence(args.out, name, attempt)}")
                    with open(wayland_scenarios.PROGRESS, "a") as progress:
                        print(f"{name} ended", file=progress)
                if passed:
                    break
    finally:
        context.close()
    Path(args.out, "results").write_text(f"{failed} failed")
    return 0


def main():
    args = parse_arguments()
    args.survey = str(Path(args.survey).resolve())
    args.out = str(Path(args.out).resolve())
    if args.out == "/tmp":
        sys.exit("--out /tmp: the run hides /tmp behind a private one; choose a folder in it or elsewhere")
    if args.stage == "namespace":
        return run_namespace(args)
    if args.stage == "inside":
        return run_inside(args)
    if args.stage == "weston-client":
        return run_weston_client(args)
    import wayland_scenarios
    known = wayland_scenarios.COMPOSITOR_SCENARIOS[args.compositor]
    unknown = [n for n in args.scenario or [] if n not in known]
    if unknown:
        sys.exit(f"unknown scenario {', '.join(unknown)}; known: {', '.join(known)}")
    return run_outside(args)


if __name__ == "__main__":
    sys.exit(main())
