"""The real survey program on the test display, read through AT-SPI.

Geometry, texts and focus come from the accessibility tree, as a screen
reader would see them; positions are turned into the window's client
coordinates so they compare with the stored layout.
"""

import os
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

import pyatspi

from desktop import end_process, wait_for

HERE = Path(__file__).resolve().parent

# Control name -> the text a person reads on it.
TEXTS = {
    "Button1": "Да",
    "Button2": "Нет",
    "Button3": "Выход",
    "Label1": "Ты дурак?",
    "Label2": "created by Tavrendo",
    "Label3": "Мы и не сомневались!",
}
CAPTION = "Соц. опрос"


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    width: int
    height: int

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height

    def contains(self, x, y):
        return self.left <= x < self.right and self.top <= y < self.bottom

    def overlaps(self, other):
        return (self.left < other.right and other.left < self.right and
                self.top < other.bottom and other.top < self.bottom)


def _font_dir(family):
    result = subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True,
                            text=True, check=True)
    return str(Path(result.stdout).parent)


def pinned_environment(display, workdir, narrow_face=True):
    """What makes pixels repeat: fonts, their rendering, theme, scale, no
    animations, no settings of the person running the tests."""
    dirs = [_font_dir("DejaVu Sans")]
    if narrow_face:
        dirs.append(_font_dir("Liberation Sans Narrow"))
    cache = Path(workdir, "fontconfig-cache")
    cache.mkdir(parents=True, exist_ok=True)
    conf = (HERE / "env" / "fonts.conf").read_text()
    conf = conf.replace("@FONT_DIRS@", "\n  ".join(f"<dir>{d}</dir>" for d in sorted(set(dirs))))
    conf = conf.replace("@CACHE_DIR@", str(cache))
    Path(workdir, "fonts.conf").write_text(conf)
    settings = Path(workdir, "config", "gtk-3.0")
    settings.mkdir(parents=True, exist_ok=True)
    shutil.copy(HERE / "env" / "settings.ini", settings / "settings.ini")

    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("GTK_", "GDK_", "XDG_", "WAYLAND_", "LC_", "FONTCONFIG"))}
    env.pop("NO_AT_BRIDGE", None)
    env.update(
        DISPLAY=display,
        FONTCONFIG_FILE=str(Path(workdir, "fonts.conf")),
        XDG_CONFIG_HOME=str(Path(workdir, "config")),
        XDG_CONFIG_DIRS=str(Path(workdir, "no-system-config")),
        XDG_DATA_HOME=str(Path(workdir, "data")),
        XDG_CACHE_HOME=str(Path(workdir, "cache")),
        XDG_RUNTIME_DIR=str(Path(workdir)),
        GTK_THEME="Adwaita",
        GDK_SCALE="1",
        GDK_DPI_SCALE="1",
        GDK_BACKEND="x11",
        LANG="C.UTF-8",
    )
    return env


def _start(executable, env, output):
    return subprocess.Popen([executable], env=env, stdout=output, stderr=output)


class Survey:
    """One run of the program; `left/top` of every rect are window-relative.

    `launch(executable, env, output)` starts it and returns its process (by
    default a Popen of the executable), with its output going to `output`."""

    def __init__(self, executable, display, workdir, narrow_face=True, env=None, launch=_start):
        self.workdir = workdir
        pinned = pinned_environment(display, workdir, narrow_face)
        env = {**pinned, **(env or {})}
        self.stderr = open(Path(workdir, "survey.stderr"), "w+")
        self.process = launch(executable, env, self.stderr)
        self.app = wait_for(self._find_app, "the survey in the accessibility tree")
        self.frame = wait_for(self._find_frame, "the survey window")
        self.controls = wait_for(self._find_controls, "all six controls")
        wait_for(lambda: self.window().width > 0, "the window to be laid out")

    def _find_app(self):
        self._check_running()
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:  # an application that went away meanwhile
                continue
        return None

    def _find_frame(self):
        self._check_running()
        for index in range(self.app.childCount):
            child = self.app.getChildAtIndex(index)
            if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                if self._state(child).contains(pyatspi.STATE_SHOWING):
                    return child
        return None

    def _find_controls(self):
        by_text = {text: name for name, text in TEXTS.items()}
        found = {}
        stack = [self.frame]
        while stack:
            node = stack.pop()
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is None:
                    continue
                name = by_text.get(child.name)
                if name and child.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL):
                    found[name] = child
                stack.append(child)
        return found if len(found) == len(TEXTS) else None

    def _check_running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the survey ended early with code {self.process.returncode}: "
                                 f"{self.log()}")

    def log(self):
        self.stderr.flush()
        self.stderr.seek(0)
        return self.stderr.read().strip()

    @staticmethod
    def _extents(accessible):
        e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return Rect(e.x, e.y, e.width, e.height)

    def window(self):
        """The window on the screen, in screen coordinates."""
        return self._extents(self.frame)

    def rect(self, name):
        """A control's place in the window's client coordinates."""
        window = self.window()
        r = self._extents(self.controls[name])
        return Rect(r.left - window.left, r.top - window.top, r.width, r.height)

    def text_rect(self, name):
        """Where a control's caption is drawn, in client coordinates; None
        where the toolkit does not tell."""
        try:
            text = self.controls[name].queryText()
        except NotImplementedError:
            return None
        e = text.getRangeExtents(0, text.characterCount, pyatspi.DESKTOP_COORDS)
        window = self.window()
        return Rect(e[0] - window.left, e[1] - window.top, e[2], e[3])

    def to_screen(self, x, y):
        """A point in client coordinates as a screen point."""
        window = self.window()
        return window.left + x, window.top + y

    @staticmethod
    def _state(accessible):
        # States are cached and kept up to date only by events, which
        # nothing here listens to.
        accessible.clear_cache()
        return accessible.getState()

    def showing(self, name):
        """Whether a reader finds the control showing. One that is not has
        no place to tell: its extents are the toolkit's "nowhere"."""
        return self._state(self.controls[name]).contains(pyatspi.STATE_SHOWING)

    def focused(self):
        names = [name for name, accessible in self.controls.items()
                 if self._state(accessible).contains(pyatspi.STATE_FOCUSED)]
        return names[0] if len(names) == 1 else None

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the survey did not end within {timeout:.0f} s") from None

    def stop(self):
        end_process(self.process)
        self.stderr.close()
