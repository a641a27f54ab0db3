#!/usr/bin/python3
"""Soak of the Windows exe under Wine on a private Xvfb, with the real pointer.

    wine_soak.py --exe PATH --client PATH [--entries N] [--keys N] [--work DIR]

--client is survey_wine_soak.exe from the same build. The Wine prefix lives
under --work (default: beside the client), made on first use and reused
after; the set-up is the end-to-end runner's, imported from it. Everything
started here is ended here, by PID.
"""

import argparse
import contextlib
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "e2e" / "wine"))

from run_wine_e2e import (prepare_prefix, run_client, start_private_wine,  # noqa: E402
                          windows_path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--client", required=True, type=Path)
    parser.add_argument("--entries", type=int, default=2000)
    parser.add_argument("--keys", type=int, default=600)
    parser.add_argument("--work", type=Path)
    args = parser.parse_args()
    for path in (args.exe, args.client):
        if not path.is_file():
            sys.exit(f"wine_soak: {path} does not exist")
    work = (args.work or args.client.resolve().parent).resolve()
    # Wine under Xvfb makes about 20 entries a second; leave room for a slow machine.
    timeout = 120 + args.entries // 5

    with contextlib.ExitStack() as cleanup:
        prefix, env = start_private_wine(cleanup, work, "soak")
        prepare_prefix(prefix, "none", env)

        begun = time.monotonic()
        command = ["wine", str(args.client), "--exe", windows_path(args.exe),
                   "--entries", str(args.entries), "--keys", str(args.keys)]
        code = run_client(command, env, timeout, work)
        if code is None:
            print(f"FAIL the soak client did not finish within {timeout} s")
            code = 1
        print(f"wine_soak: {args.entries} entries asked, {time.monotonic() - begun:.1f} s")
        return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
