#!/usr/bin/python3
"""What the Linux survey touches, watched by strace through one whole run.

    audit.py --survey PATH [--log DIR]

Starts its own Xvfb and D-Bus session (which brings up the accessibility
bus), runs the program under strace -f (file, network and process calls),
answers Yes and leaves with Exit through the real pointer, and then checks
the trace: nothing opened for writing but the toolkit's own caches, no
socket but the display and the session's buses, no process started, no
configuration of the program's own read, and exit code 0.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "e2e" / "gtk3"))

from desktop import Desktop, Xvfb, run_inner, wait_for  # noqa: E402

from trace_reader import read_traces  # noqa: E402
from verdicts import Audit  # noqa: E402

# Client coordinates of the centres of Yes and Exit (Exit once in view).
YES = (86 + 37, 136 + 12)
EXIT = (176 + 37, 136 + 12)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--survey", required=True, help="the survey executable (GTK build)")
    parser.add_argument("--log", help="keep the raw traces in this folder")
    parser.add_argument("--inner-display", help=argparse.SUPPRESS)
    parser.add_argument("--workdir", help=argparse.SUPPRESS)
    return parser.parse_args()


def traced_child(strace_pid, executable):
    """The program strace started, once it runs. strace first forks children
    of its own that test what the kernel offers; the program is the child
    that runs the executable."""
    def find():
        try:
            children = Path(f"/proc/{strace_pid}/task/{strace_pid}/children").read_text().split()
        except OSError:
            return None
        for child in children:
            try:
                if os.path.samestat(os.stat(f"/proc/{child}/exe"), os.stat(executable)):
                    return int(child)
            except OSError:
                continue
        return None
    return wait_for(find, "the traced program to start")


def run_traced(args, workdir):
    """Inside the D-Bus session: one run of the program under strace."""
    desktop = Desktop(args.inner_display)
    # A person's plain session: a home of its own, nothing pinned.
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("GTK_", "GDK_", "WAYLAND_", "NO_AT_BRIDGE"))
           and (not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR")}
    env.update(DISPLAY=args.inner_display, LANG="C.UTF-8")
    traces = Path(workdir, "trace")
    traces.mkdir(exist_ok=True)
    output = open(Path(workdir, "survey.out"), "w+")
    desktop.move(5, 5)
    strace = subprocess.Popen(
        ["strace", "-f", "-ff", "-qq", "-yy", "-s", "256", "-e", "trace=%file,%network,%process",
         "-o", str(traces / "t"), "--", str(Path(args.survey).resolve())],
        env=env, stdout=output, stderr=output, cwd=workdir)
    pid = None
    try:
        pid = traced_child(strace.pid, args.survey)
        window = desktop.window_of(pid)
        # strace slows start-up; wait until the window has its own size.
        wait_for(lambda: desktop.geometry(window)[2:] == (426, 191), "the window's final size")
        x, y, _, _ = desktop.geometry(window)
        desktop.move_and_click(x + YES[0], y + YES[1])
        # Until the verdict view is up, nothing lies where Exit will be, so
        # a click there that comes too early does nothing.
        code = None
        for _ in range(40):
            desktop.move_and_click(x + EXIT[0], y + EXIT[1])
            try:
                code = strace.wait(0.5)
                break
            except subprocess.TimeoutExpired:
                continue
        if code is None:
            raise AssertionError("the program did not end after Yes and Exit")
    except BaseException:
        # A killed strace leaves its tracee running: end both.
        for process_id in (pid, strace.pid):
            if process_id is not None:
                try:
                    os.kill(process_id, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        strace.wait()
        raise
    output.seek(0)
    return pid, code, output.read(), traces


def run_inside(args):
    workdir = args.workdir
    pid, code, output, traces = run_traced(args, workdir)
    calls = read_traces(traces)
    audit = Audit(executable=str(Path(args.survey).resolve()), pid=pid,
                  display=args.inner_display, env=os.environ)
    audit.check(calls, code, output)
    print(audit.report())
    if args.log:
        Path(args.log).mkdir(parents=True, exist_ok=True)
        for old in Path(args.log).glob("t.*"):
            old.unlink()
        for file in traces.iterdir():
            Path(args.log, file.name).write_bytes(file.read_bytes())
    return 0 if audit.passed() else 1


def run_outside(args):
    """Starts Xvfb and a D-Bus session and runs this script again inside."""
    survey = Path(args.survey).resolve()
    if not os.access(survey, os.X_OK):
        sys.exit(f"not an executable: {survey}")
    xvfb = Xvfb()
    with tempfile.TemporaryDirectory(prefix="audit-") as workdir:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY")}
        # The buses and the accessibility launcher keep their sockets in the
        # run's own home and runtime folder, not in the caller's.
        home = Path(workdir, "home")
        runtime = Path(workdir, "runtime")
        home.mkdir()
        runtime.mkdir(mode=0o700)
        env.update(DISPLAY=xvfb.display, HOME=str(home), XDG_RUNTIME_DIR=str(runtime))
        command = ["dbus-run-session", "--", sys.executable, str(Path(__file__).resolve()),
                   "--survey", str(survey), "--inner-display", xvfb.display, "--workdir", workdir]
        if args.log:
            command += ["--log", str(Path(args.log).resolve())]
        return run_inner(command, env, xvfb, timeout=120)


def main():
    args = parse_arguments()
    return run_inside(args) if args.inner_display else run_outside(args)


if __name__ == "__main__":
    sys.exit(main())
