"""A private display and D-Bus session for a script, and the few helpers
the soak needs beyond the end-to-end ones.

A script calls `run_in_private_session(...)` from its main: outside a session
it starts Xvfb and dbus-run-session and runs itself again inside, passing the
display as --inner-display; inside, it returns None and the script goes on.
"""

import os
import subprocess
import sys
from pathlib import Path

E2E = Path(__file__).resolve().parent.parent / "e2e" / "gtk3"
sys.path.insert(0, str(E2E))

from desktop import Xvfb, run_inner  # noqa: E402


def ensure_pyatspi(script):
    """pyatspi comes with Debian's own python3: run again with that one."""
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.access(system, os.X_OK):
            os.execv(system, [system, str(Path(script).resolve()), *sys.argv[1:]])
        sys.exit("pyatspi is missing: install python3-pyatspi (scripts/install-deps test)")


def run_in_private_session(script, argv, inner_display, timeout):
    """Outside: runs the script inside its own Xvfb and D-Bus session and
    returns its exit code. Inside (inner_display given): returns None."""
    if inner_display:
        return None
    xvfb = Xvfb()
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY")}
    env["DISPLAY"] = xvfb.display
    command = ["dbus-run-session", "--", sys.executable, str(Path(script).resolve()), *argv,
               "--inner-display", xvfb.display]
    return run_inner(command, env, xvfb, timeout)


def resident_kib(pid):
    """VmRSS of a process, in KiB."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for process {pid}")


def key_burst(display, key, count):
    """Presses and releases a key `count` times with no delay in between."""
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "key", "--delay", "0", *([key] * count)], env=env, check=True,
                   capture_output=True)
