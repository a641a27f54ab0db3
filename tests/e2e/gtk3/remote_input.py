"""Pointer and keys through mutter's RemoteDesktop D-Bus interface, the way
GNOME's own remote desktop reaches a Wayland session.

The interface moves the pointer only by relative steps, so the pointer is
first pushed far into the top-left corner, where it stops at (0, 0); from
there every position is known. A step that would leave every monitor stops
at the edge of the monitor the pointer is on, so the push goes up first, to
the top edge the monitors share, and then left along it in steps shorter
than a monitor, from one monitor into the next. The first key a session sends is lost, so
one throw-away key goes first.
"""

import time

import dbus

BUTTON_LEFT = 0x110  # BTN_LEFT from linux/input-event-codes.h
KEYSYMS = {
    "Tab": 0xFF09,
    "Return": 0xFF0D,
    "space": 0x0020,
    "shift": 0xFFE1,  # Shift_L
}
# Steps toward the top-left corner, and how many: enough to cross ten
# monitors side by side.
STEP = 200
STEPS = 10 * 4096 // STEP


class RemoteInput:
    def __init__(self):
        bus = dbus.SessionBus()
        remote = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = dbus.Interface(remote, "org.gnome.Mutter.RemoteDesktop").CreateSession()
        self.session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                      "org.gnome.Mutter.RemoteDesktop.Session")
        self.session.Start()
        self._key(KEYSYMS["shift"])
        self.x = self.y = 0
        self.calibrate()

    def calibrate(self):
        for dx, dy in ((0, -STEP), (-STEP, 0)):
            for _ in range(STEPS):
                self.session.NotifyPointerMotionRelative(dbus.Double(dx), dbus.Double(dy))
        self.x = self.y = 0

    def move(self, x, y):
        dx, dy = int(x) - self.x, int(y) - self.y
        if dx or dy:
            self.session.NotifyPointerMotionRelative(dbus.Double(dx), dbus.Double(dy))
        self.x, self.y = int(x), int(y)

    def click(self):
        self.session.NotifyPointerButton(dbus.Int32(BUTTON_LEFT), True)
        self.session.NotifyPointerButton(dbus.Int32(BUTTON_LEFT), False)

    def pointer(self):
        return self.x, self.y

    def _key(self, keysym, pressed=None):
        for state in ((True, False) if pressed is None else (pressed,)):
            self.session.NotifyKeyboardKeysym(dbus.UInt32(keysym), state)

    def keys(self, *names):
        """Keys as xdotool names them: "Tab", "shift+Tab", "space"."""
        for name in names:
            *modifiers, key = name.split("+")
            for modifier in modifiers:
                self._key(KEYSYMS[modifier], True)
            self._key(KEYSYMS[key])
            for modifier in reversed(modifiers):
                self._key(KEYSYMS[modifier], False)
            time.sleep(0.02)

    def stop(self):
        try:
            self.session.Stop()
        except dbus.DBusException:
            pass  # the compositor ends the session itself as it quits
