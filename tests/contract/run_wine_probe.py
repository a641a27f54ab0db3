#!/usr/bin/python3
"""Runs the contract probe linked with the Win32 back end under Wine.

    run_wine_probe.py --probe PATH --work DIR [--work-area LEFT,TOP,WIDTH,HEIGHT]
                      [--dpi N] [--timeout SECONDS]

A private D-Bus session, Xvfb and Wine server for a prefix of its own under
DIR (made on first use, windows unmanaged as in the exe's end-to-end runs),
all ended by PID afterwards. --work-area makes the display report that work
area, as a desktop with panels does, and tells the probe which one to
expect; --dpi sets the prefix's text resolution (a prefix of its own for
each).
"""

import argparse
import contextlib
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e" / "wine"))

from run_wine_e2e import prepare_prefix, run_client, start_private_wine  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))

import work_area  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--probe", required=True, type=Path)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--work-area", type=work_area.parse)
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()
    if not args.probe.is_file():
        sys.exit(f"{args.probe} does not exist")
    work = args.work.resolve()
    work.mkdir(parents=True, exist_ok=True)
    with contextlib.ExitStack() as cleanup:
        name = "contract" if args.dpi == 96 else f"contract-{args.dpi}dpi"
        prefix, env = start_private_wine(cleanup, work, name)
        if args.work_area:
            # Held until the display ends: this Xvfb would drop the hints
            # with the last client gone.
            cleanup.enter_context(work_area.claimed(env["DISPLAY"], args.work_area))
        # No face of the survey's is asked for: the prefix needs no fonts.
        prepare_prefix(prefix, "none", env, dpi=args.dpi)
        begun = time.monotonic()
        command = ["wine", str(args.probe.resolve())]
        if args.work_area:
            command += ["--work-area", work_area.argument(args.work_area)]
        code = run_client(command, env, args.timeout, work)
        print(f"run_wine_probe: the probe took {time.monotonic() - begun:.1f} s")
        if code is None:
            print(f"FAIL the probe did not finish within {args.timeout:.0f} s")
            return 1
        return code


if __name__ == "__main__":
    sys.exit(main())
