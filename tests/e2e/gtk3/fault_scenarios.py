"""What the program says when the desktop fails it: no display can be
opened, the X server goes away, or no installed face has the captions'
letters.
"""

import subprocess
import tempfile
import time
from pathlib import Path

from desktop import Desktop, Xvfb, end_process
from scenarios import (WINDOW_HEIGHT, WINDOW_WIDTH, check, check_equal, check_ends_cleanly,
                       park_pointer)
from survey_app import HERE, TEXTS, pinned_environment


def _dejavu_sans():
    return subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans:style=Book"],
                          capture_output=True, text=True, check=True).stdout


def display_lost(session):
    """The test's own X server is ended under the running program: it ends
    with code 1 and says which display it lost."""
    xvfb = Xvfb()
    try:
        with tempfile.TemporaryDirectory(prefix="survey-lost-") as workdir:
            env = pinned_environment(xvfb.display, workdir)
            with open(Path(workdir, "survey.stderr"), "w+") as log:
                process = subprocess.Popen([session.executable], env=env, stdout=log, stderr=log)
                try:
                    Desktop(xvfb.display).window_of(process.pid)
                    time.sleep(0.2)
                    xvfb.stop()
                    code = process.wait(10)
                finally:
                    end_process(process)
                log.seek(0)
                said = log.read().strip().splitlines()
    finally:
        xvfb.stop()
    name = Path(session.executable).name
    check_equal(code, 1, "exit code after the display went away")
    check_equal(said, [f'{name}: lost the connection to the X display "{xvfb.display}".'],
                "what the program said")


def _unused_display():
    """A display number no server has, far above those the servers here pick
    for themselves (the lowest free one): a number freed a moment ago would
    be the next one a test running beside this one takes."""
    for number in range(5900, 6000):
        if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
            return f":{number}"
    raise RuntimeError("no free display number between 5900 and 5999")


def no_display(session):
    """No display that GDK can open: exit code 1 at once, and one line that
    names the program and what GDK was asked for: the backend GDK_BACKEND
    names, the Wayland display when one was tried, the X display otherwise."""
    name = Path(session.executable).name
    live = session.desktop.display
    dead = _unused_display()
    cases = [
        ("Wayland asked for on a working X display", {"GDK_BACKEND": "wayland", "DISPLAY": live},
         'Cannot open Wayland display "wayland-0" (GDK_BACKEND is "wayland").'),
        ("a backend GTK does not have", {"GDK_BACKEND": "bogus", "DISPLAY": live},
         'Cannot open a display with GDK_BACKEND "bogus": GTK has no backend "bogus".'),
        ("Wayland, then X, neither there", {"GDK_BACKEND": "wayland,x11", "DISPLAY": dead},
         f'Cannot open Wayland display "wayland-0" or X display "{dead}" '
         '(GDK_BACKEND is "wayland,x11").'),
        ("X asked for, DISPLAY not set", {"GDK_BACKEND": "x11", "WAYLAND_DISPLAY": "survey-none"},
         'Cannot open a display with GDK_BACKEND "x11": DISPLAY is not set.'),
        ("an X display no server has", {"DISPLAY": dead}, f'Cannot open X display "{dead}".'),
        ("an X display and a Wayland display, neither there",
         {"DISPLAY": dead, "WAYLAND_DISPLAY": "survey-none"},
         f'Cannot open X display "{dead}" or Wayland display "survey-none".'),
        ("only a Wayland display, not there", {"WAYLAND_DISPLAY": "survey-none"},
         'Cannot open Wayland display "survey-none".'),
        ("nothing set", {}, "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set."),
    ]
    with tempfile.TemporaryDirectory(prefix="survey-no-display-") as workdir:
        # The runtime folder is the run's own: no wayland-0 socket in it.
        base = {k: v for k, v in pinned_environment(live, workdir).items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND")}
        for what, env, message in cases:
            result = subprocess.run([session.executable], env={**base, **env}, capture_output=True,
                                    text=True, timeout=30, check=False)
            check_equal((result.returncode, result.stderr.strip().splitlines()),
                        (1, [f"{name}: {message}"]), f"{what}: exit code and what the program said")


def _latin_only_fonts(workdir):
    """A font set whose only face is DejaVu Sans cut down to printable ASCII."""
    fonts = Path(workdir, "latin-only")
    fonts.mkdir()
    subprocess.run(["pyftsubset", _dejavu_sans(), "--unicodes=U+0020-007E",
                    f"--output-file={fonts / 'DejaVuSans-Latin.ttf'}"], check=True,
                   capture_output=True)
    cache = Path(workdir, "cache")
    cache.mkdir()
    conf = (HERE / "env" / "fonts.conf").read_text()
    conf = conf.replace("@FONT_DIRS@", f"<dir>{fonts}</dir>").replace("@CACHE_DIR@", str(cache))
    # No system cache either: it would bring back the faces it lists.
    conf = conf.replace("<cachedir>/var/cache/fontconfig</cachedir>", "")
    path = Path(workdir, "latin-only.conf")
    path.write_text(conf)
    return path


def latin_only_fonts(session):
    """No face covers Cyrillic: one line on standard error names what is
    missing and the package to install, and the window shows all the same."""
    with tempfile.TemporaryDirectory(prefix="survey-fonts-") as workdir:
        conf = _latin_only_fonts(workdir)
        listed = subprocess.run(["fc-list", ":lang=ru"], env={"FONTCONFIG_FILE": str(conf)},
                                capture_output=True, text=True, check=True).stdout
        check(not listed.strip(), f"the Latin-only font set covers Russian: {listed}")
        park_pointer(session)
        survey = session.start(env={"FONTCONFIG_FILE": str(conf)})
        window = survey.window()
        check_equal((window.width, window.height), (WINDOW_WIDTH, WINDOW_HEIGHT), "window size")
        check(session.desktop.window_of(survey.process.pid), "no visible window")
        said = survey.log().splitlines()
        check_equal(len(said), 1, f"lines on standard error ({said})")
        line = said[0]
        for words in ("Cyrillic", TEXTS["Label1"], "fonts-liberation", "fonts-dejavu-core"):
            check(words in line, f"the warning does not name {words!r}: {line}")
        session.desktop.request_close(session.desktop.window_of(survey.process.pid))
        check_ends_cleanly(survey)


SCENARIOS = {f.__name__: f for f in (no_display, display_lost, latin_only_fonts)}
