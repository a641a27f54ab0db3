"""A work area that does not start at 0,0, on an X display with no panel.

Sets the root window's hints a desktop's window manager keeps for its
panels: _NET_WORKAREA, listed in _NET_SUPPORTED, behind a
_NET_SUPPORTING_WM_CHECK that names the root window itself. GDK reads the
work area from there; nothing else of a window manager is claimed, so
windows still place and focus themselves. The connection that set them
stays open while they are needed: an X server started without -noreset
clears the root window's properties when its last client goes.
"""

import contextlib
import ctypes
import ctypes.util

XA_ATOM = 4
XA_CARDINAL = 6
XA_WINDOW = 33
PROP_MODE_REPLACE = 0


def parse(text):
    """ "0,32,1280,992" -> (0, 32, 1280, 992)"""
    parts = text.split(",")
    if len(parts) != 4 or not all(p.strip().lstrip("-").isdigit() for p in parts):
        raise ValueError(f"work area {text!r}: expected LEFT,TOP,WIDTH,HEIGHT")
    return tuple(int(p) for p in parts)


def argument(area):
    """(640, 32, 640, 992) -> "640,32,640,992", as parse reads it"""
    return ",".join(str(v) for v in area)


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return xlib


@contextlib.contextmanager
def claimed(display, area):
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        root = xlib.XDefaultRootWindow(connection)

        def atom(name):
            return xlib.XInternAtom(connection, name.encode(), 0)

        def put(name, kind, values):
            # Format 32 data travels as C longs.
            data = (ctypes.c_long * len(values))(*values)
            xlib.XChangeProperty(connection, root, atom(name), kind, 32, PROP_MODE_REPLACE,
                                 ctypes.cast(data, ctypes.c_void_p), len(values))

        put("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, [root])
        put("_NET_SUPPORTED", XA_ATOM, [atom("_NET_WORKAREA"), atom("_NET_CURRENT_DESKTOP")])
        put("_NET_CURRENT_DESKTOP", XA_CARDINAL, [0])
        put("_NET_WORKAREA", XA_CARDINAL, list(area))
        xlib.XSync(connection, 0)
        yield
    finally:
        xlib.XCloseDisplay(connection)


def claim(display, area):
    """For a server started with -noreset, which keeps the hints after the
    connection that set them has gone."""
    with claimed(display, area):
        pass
