"""A real window manager on the test's own X display.

Each one is started with its session manager off, in the D-Bus session the
test already runs in, with a private home so no one's settings reach it. It
is ready once it has claimed the display: _NET_SUPPORTING_WM_CHECK on the
root window names a window of its own.
"""

import os
import subprocess
import tempfile
from pathlib import Path

from desktop import end_process, wait_for

COMMANDS = {
    "openbox": ["openbox", "--sm-disable"],
    # Its compositor would fade windows in, which only slows the test.
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
}


def supporting_check(display):
    """The window manager's check window, or None while there is none."""
    result = subprocess.run(["xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"],
                            env=dict(os.environ, DISPLAY=display), capture_output=True, text=True,
                            check=False)
    # "_NET_SUPPORTING_WM_CHECK: window id # 0x400001" once it is set.
    if result.returncode != 0 or "#" not in result.stdout:
        return None
    return int(result.stdout.rsplit("#", 1)[1].split(",")[0], 16) or None


class WindowManager:
    def __init__(self, name, display):
        if name not in COMMANDS:
            raise ValueError(f"unknown window manager {name}; known: {', '.join(COMMANDS)}")
        self.name = name
        self.home = tempfile.TemporaryDirectory(prefix=f"survey-{name}-")
        home = Path(self.home.name)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_CONFIG", "XDG_DATA_HOME",
                                                                         "WAYLAND_"))}
        env.update(DISPLAY=display, HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
                   XDG_DATA_HOME=str(home / "data"), XDG_CACHE_HOME=str(home / "cache"),
                   # Settings from memory: nothing read or written on disk.
                   GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        self.log = open(home / "wm.log", "w+")
        self.process = subprocess.Popen(COMMANDS[name], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        try:
            wait_for(lambda: self._check_running() or supporting_check(display),
                     f"{name} to manage the display", timeout=20, interval=0.05)
        except BaseException:
            self.stop()
            raise

    def _check_running(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"{self.name} ended with code {self.process.returncode}: "
                               f"{self.output()}")
        return None

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read().strip()

    def stop(self):
        end_process(self.process)
        self.log.close()
        self.home.cleanup()
