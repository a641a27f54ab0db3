"""A private X display and what a person does on it: pointer, keys, looking.

Pointer and keys go through xdotool, which uses the XTest extension, so the
program gets the same events a real mouse and keyboard make. The close
request is the ClientMessage a window manager would send.
"""

import ctypes
import ctypes.util
import os
import select
import signal
import subprocess
import sys
import time

from PIL import ImageGrab


class Timeout(AssertionError):
    pass


def wait_for(condition, what, timeout=10.0, interval=0.01):
    """Polls until condition() returns something true, and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def end_process(process, timeout=5.0):
    """Ends a process this run started: politely first, then for sure."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Xvfb:
    """An X server of our own, on a display number it picks itself."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Read up to the newline: closing the pipe before Xvfb has written all
        # of "N\n" makes its last write fail, and Xvfb then exits.
        text = b""
        try:
            deadline = time.monotonic() + 15
            while not text.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(read_end, 32) if ready else b""
                if not chunk:
                    break
                text += chunk
        finally:
            os.close(read_end)
        number = text.decode().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self.width = width
        self.height = height

    def stop(self):
        end_process(self.process)


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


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
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    # Xlib's own handler ends the test process on a window that is already gone.
    xlib.XSetErrorHandler(_ignore_errors)
    return xlib


def request_close(display, window, count=1):
    """Sends WM_DELETE_WINDOW `count` times on one connection, back to back,
    as a window manager does for (repeated) clicks on its close button."""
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
            if not xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event)):
                raise RuntimeError("XSendEvent failed")
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)


def run_inner(command, env, xvfb, timeout=None):
    """Runs the inner half of a test (a script again, inside its D-Bus
    session) in its own process group, and returns its exit code. Ending the
    outer half, or the timeout, ends the inner one and the X server too."""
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


class Desktop:
    """Pointer, keyboard, screen and window manager requests on one display."""

    def __init__(self, display, x_pointer=None):
        self.display = display
        self.x_pointer = x_pointer
        self.env = dict(os.environ, DISPLAY=display)
        self.env.pop("WAYLAND_DISPLAY", None)

    def _xdotool(self, *args):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                                text=True, check=False)
        if result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout

    def move(self, x, y):
        self._xdotool("mousemove", int(x), int(y))

    def move_and_click(self, x, y):
        # One command, so the press follows the motion as closely as a hand can.
        self._xdotool("mousemove", int(x), int(y), "click", 1)

    def _flush(self, *args):
        """Events xdotool cannot make, sent by the x_pointer helper in one
        flush, so the program reads them before it has handled the first."""
        if not self.x_pointer:
            raise RuntimeError("this step needs the x_pointer helper (--x-pointer)")
        result = subprocess.run([self.x_pointer, *map(str, args)], env=self.env,
                                capture_output=True, text=True, check=False)
        if result.returncode != 0:
            raise RuntimeError(f"x_pointer {' '.join(map(str, args))}: {result.stderr.strip()}")

    def moves(self, points):
        """The pointer through every point, all moves in one flush."""
        self._flush("moves", *(int(c) for point in points for c in point))

    def move_press(self, x, y):
        """A move to the point with a press and release right behind it."""
        self._flush("move-press", int(x), int(y))

    def click(self):
        self._xdotool("click", 1)

    def pointer(self):
        fields = dict(line.split("=", 1)
                      for line in self._xdotool("getmouselocation", "--shell").split())
        return int(fields["X"]), int(fields["Y"])

    def keys(self, *names):
        self._xdotool("key", "--delay", 20, *names)

    def window_of(self, pid):
        """The mapped top-level X window of a process (GTK sets _NET_WM_PID)."""
        def find():
            try:
                ids = self._xdotool("search", "--onlyvisible", "--pid", pid).split()
            except RuntimeError:
                return None
            return int(ids[0]) if ids else None
        return wait_for(find, f"a visible window of process {pid}")

    def focus(self, window):
        """Gives the window the keyboard, as a window manager would."""
        self._xdotool("windowfocus", "--sync", window)

    def property(self, window, name):
        return subprocess.run(["xprop", "-id", str(window), name], env=self.env,
                              capture_output=True, text=True, check=True).stdout.strip()

    def geometry(self, window):
        fields = dict(line.split("=", 1) for line in
                      self._xdotool("getwindowgeometry", "--shell", window).split())
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def request_close(self, window, count=1):
        request_close(self.display, window, count)

    def screenshot(self, box):
        """The screen inside box = (left, top, width, height), as RGB."""
        left, top, width, height = box
        image = ImageGrab.grab(xdisplay=self.display)
        return image.crop((left, top, left + width, top + height)).convert("RGB")
