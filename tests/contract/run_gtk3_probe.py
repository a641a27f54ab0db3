#!/usr/bin/python3
"""Runs the contract probe linked with the GTK3 back end on a private X display.

    run_gtk3_probe.py --probe PATH [--work-area LEFT,TOP,WIDTH,HEIGHT] [--timeout SECONDS]

Starts its own Xvfb (on a display number it picks) and a D-Bus session for
the probe, and ends both by PID when the probe is done. --work-area makes
the display report that work area, as a desktop with a panel does, and
tells the probe which one to expect.
"""

import argparse
import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e" / "gtk3"))
sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import Xvfb, run_inner  # noqa: E402

import work_area  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True, type=Path)
    parser.add_argument("--work-area", type=work_area.parse)
    parser.add_argument("--timeout", type=float, default=60)
    args = parser.parse_args()
    probe = args.probe.resolve()
    if not os.access(probe, os.X_OK):
        sys.exit(f"not an executable: {probe}")
    xvfb = Xvfb()
    if args.work_area:
        try:
            work_area.claim(xvfb.display, args.work_area)
        except BaseException:
            xvfb.stop()
            raise
    # The session itself gets no display, so nothing it starts holds the X
    # server open; only the probe is told where it is.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "DISPLAY")}
    env["NO_AT_BRIDGE"] = "1"
    runtime = tempfile.TemporaryDirectory(prefix="survey-contract-runtime-")
    env["XDG_RUNTIME_DIR"] = runtime.name
    command = ["dbus-run-session", "--", "env", f"DISPLAY={xvfb.display}", str(probe)]
    if args.work_area:
        # The probe checks the back end against the area claimed, not
        # against itself.
        command += ["--work-area", work_area.argument(args.work_area)]
    try:
        return run_inner(command, env, xvfb, timeout=args.timeout)
    finally:
        runtime.cleanup()


if __name__ == "__main__":
    sys.exit(main())
