"""A private display and D-Bus session for a script, and the few X requests
the soak needs beyond the end-to-end helpers.

A script calls `run_in_private_session(...)` from its main: outside a session
it starts Xvfb and dbus-run-session and runs itself again inside, passing the
display as --inner-display; inside, it returns None and the script goes on.
"""

import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
from pathlib import Path

E2E = Path(__file__).resolve().parent.parent / "e2e" / "gtk3"
sys.path.insert(0, str(E2E))

from desktop import Xvfb, _XEvent  # noqa: E402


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
    inner = subprocess.Popen(command, env=env, start_new_session=True)

    def end(signum, _frame):
        os.killpg(inner.pid, signal.SIGTERM)
        xvfb.stop()
        sys.exit(128 + signum)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)
    try:
        return inner.wait(timeout)
    except subprocess.TimeoutExpired:
        os.killpg(inner.pid, signal.SIGKILL)
        inner.wait()
        print(f"FAIL: did not finish within {timeout} s")
        return 1
    finally:
        xvfb.stop()


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda _display, _event: 0)


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    xlib.XSetErrorHandler(_ignore_errors)
    return xlib


def request_close(display, window, count=1):
    """Sends WM_DELETE_WINDOW `count` times on one connection, back to back,
    as a window manager would for repeated clicks on its close button. A
    window already gone is not an error here."""
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = _XEvent()
        message = event.xclient
        message.type = 33  # ClientMessage
        message.window = window
        message.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        message.format = 32
        message.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        message.data[1] = 0  # CurrentTime
        for _ in range(count):
            xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)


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
