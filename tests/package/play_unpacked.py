#!/usr/bin/python3
"""The Debian package's files, unpacked into a scratch root, as a desktop
finds and starts them: the desktop entry and the theme icon resolve to the
root's files, and the program started through the entry plays the survey.

    play_unpacked.py --root DIR

DIR holds the unpacked package (dpkg-deb -x). On a private X display with
its own D-Bus session, with XDG_DATA_DIRS pointing into DIR first, and in a
private mount namespace where DIR's usr/games stands at /usr/games, as if
installed: the entry io.github.tavrendo.Survey.desktop is found there and
names the program by its installed path, the icon and the window class; the
icon theme resolves the icon at every size to DIR's files. Then the entry is
started as a menu starts it, with gtk-launch, once with a person's PATH and
once with root's (which has no /usr/games, as under sudo): each time the
program itself (no terminal around it) comes up from DIR; its window has
the entry's class and shows the theme's picture as its own icon; Yes and
then Exit, clicked with the real pointer, end it with exit code 0.
"""

import argparse
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "soak"))
sys.path.insert(0, str(HERE.parent / "e2e" / "gtk3"))

from private_session import ensure_pyatspi, run_in_private_session  # noqa: E402

APP_ID = "io.github.tavrendo.Survey"
THEME_SIZES = (16, 32, 48, 64, 128, 256)
INSTALLED = "/usr/games/tavrendo-survey"
# Debian's PATH for a person's session (/etc/profile), and root's, which
# sudo's secure_path gives too: no /usr/games there.
PATHS = {"a person's PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games",
         "root's PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"}
PR_SET_CHILD_SUBREAPER = 36

# What a desktop asks: run with the root's data first, in a child so that
# this process keeps the environment the program gets.
LOOKUP = r"""
import json, sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gio, Gtk
app_id, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
try:
    app = Gio.DesktopAppInfo.new(app_id + ".desktop")
except TypeError:  # no such entry, or one GIO rejects
    app = None
found = {"entry": None, "icons": {}}
if app is not None:
    icon = app.get_icon()
    found.update(entry=app.get_filename(), executable=app.get_executable(),
                 icon=icon.to_string() if icon else None, wm_class=app.get_startup_wm_class())
theme = Gtk.IconTheme.get_default()
for size in sizes:
    info = theme.lookup_icon(app_id, size, 0)
    found["icons"][size] = info.get_filename() if info else None
print(json.dumps(found))
"""


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the unpacked package")
    parser.add_argument("--inner-display", help=argparse.SUPPRESS)
    return parser.parse_args()


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print(f"ok   {message}")


def installed(root, command):
    """The command in a private mount namespace where the root's usr/games
    stands at /usr/games, as an installed package's would; root may make the
    namespace itself, anyone else in a user namespace of their own."""
    user = [] if os.geteuid() == 0 else ["--map-current-user"]
    return ["unshare", *user, "--mount", "--propagation", "private", "--", "sh", "-c",
            'mount --bind "$0" /usr/games && exec "$@"', str(root / "usr/games"), *command]


def desktop_env(root, display, home, path):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "GTK_", "GDK_"))}
    # The system's folders after the root's: the hicolor theme's index
    # comes from there, as on a system with the package installed.
    env.update(DISPLAY=display, XDG_DATA_DIRS=f"{root}/usr/share:/usr/share", PATH=path,
               XDG_DATA_HOME=str(Path(home, "data")), XDG_CONFIG_HOME=str(Path(home, "config")),
               XDG_CACHE_HOME=str(Path(home, "cache")))
    return env


def look_up(root, display, home):
    # GIO takes an entry only if its command is there: with root's PATH that
    # is so only for a command named by its whole path.
    env = dict(desktop_env(root, display, home, PATHS["root's PATH"]), NO_AT_BRIDGE="1")
    result = subprocess.run(installed(root, [sys.executable, "-c", LOOKUP, APP_ID,
                                             *map(str, THEME_SIZES)]),
                            env=env, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"the desktop lookup failed: {result.stderr.strip()}")
    return json.loads(result.stdout)


class Adopted:
    """A process that this one adopted as its subreaper, with what the
    end-to-end helpers use of a Popen."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self, timeout=None):
        deadline = None if timeout is None else time.monotonic() + timeout
        while self.poll() is None:
            if deadline is not None and time.monotonic() > deadline:
                raise subprocess.TimeoutExpired(str(self.pid), timeout)
            time.sleep(0.01)
        return self.returncode

    def send_signal(self, signal):
        if self.poll() is None:
            os.kill(self.pid, signal)

    def terminate(self):
        self.send_signal(15)

    def kill(self):
        self.send_signal(9)


def children():
    """The pids whose parent is this process."""
    found = set()
    for entry in Path("/proc").iterdir():
        try:
            fields = Path(entry, "stat").read_text().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[1]) == os.getpid():
            found.add(int(entry.name))
    return found


def through_menu(root, path, program):
    """A launch like Survey's own: gtk-launch starts the entry and ends; the
    program it started, orphaned, comes to this process, which waits for it
    as its parent would."""
    from desktop import wait_for
    gtk_launch = shutil.which("gtk-launch")
    if gtk_launch is None:
        raise AssertionError("gtk-launch is missing: install libgtk-3-bin (scripts/install-deps package)")

    def launch(_executable, env, output):
        env = dict(env, PATH=path, XDG_DATA_DIRS=f"{root}/usr/share:/usr/share")
        before = children()
        launcher = subprocess.run(installed(root, [gtk_launch, APP_ID]), env=env, stdout=output,
                                  stderr=output, timeout=30, check=False)
        if launcher.returncode != 0:
            output.seek(0)
            raise AssertionError(f"gtk-launch {APP_ID} ended with code {launcher.returncode}: "
                                 f"{output.read().strip()}")

        def started():
            for pid in children() - before:
                try:
                    if os.path.samestat(os.stat(f"/proc/{pid}/exe"), os.stat(program)):
                        return pid
                except OSError:
                    continue
            return None
        pid = wait_for(started, f"the root's program, started by gtk-launch with {path}, as its own "
                                "process with no terminal around it", timeout=10)
        return Adopted(pid)
    return launch
def window_icons(desktop, window):
    """{size: [ARGB, ...]} of the window's _NET_WM_ICON."""
    text = subprocess.run(["xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON"],
                          env=desktop.env, capture_output=True, text=True, check=True).stdout
    if "=" not in text:
        return {}
    values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[width] = values[2:2 + width * height] if width == height else []
        values = values[2 + width * height:]
    return icons


def same_picture(argb, png):
    """Pixels equal, or both fully transparent (their colour is not seen)."""
    from PIL import Image
    with Image.open(png) as image:
        pixels = list(image.convert("RGBA").getdata())
    if len(pixels) != len(argb):
        return False
    for value, (r, g, b, a) in zip(argb, pixels):
        seen = ((value >> 16) & 255, (value >> 8) & 255, value & 255, value >> 24)
        if seen != (r, g, b, a) and not (seen[3] == 0 == a):
            return False
    return True


def run_inside(args):
    from desktop import Desktop
    from scenarios import VERDICT_VIEW, centre, wait_for_view
    from survey_app import Survey

    root = Path(args.root).resolve()
    desktop = Desktop(args.inner_display)
    home = tempfile.mkdtemp(prefix="survey-unpacked-")
    # Orphans of the launcher come here, to be waited for.
    check(ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0,
          "this process adopts the programs a launcher leaves behind")
    survey = None
    try:
        found = look_up(root, args.inner_display, home)
        entry = root / "usr/share/applications" / f"{APP_ID}.desktop"
        check(found["entry"] == str(entry), "with root's PATH, GIO finds the desktop entry in the root and "
                                            f"takes it: {found['entry']}")
        check(found["executable"] == INSTALLED,
              f"the entry names the program by its installed path, whatever the PATH: "
              f"{found['executable']!r}")
        check(found["icon"] == APP_ID, f"the entry names the icon {APP_ID}: {found['icon']}")
        for size in THEME_SIZES:
            want = root / f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
            got = found["icons"].get(str(size))
            check(got == str(want), f"the theme resolves {APP_ID} at {size} px to the root's file: {got}")

        program = root / "usr/games" / "tavrendo-survey"
        desktop.move(5, 5)
        for number, (who, path) in enumerate(PATHS.items()):
            workdir = Path(home, f"run{number}")
            workdir.mkdir()
            survey = Survey(INSTALLED, args.inner_display, workdir, launch=through_menu(root, path, program))
            check(True, f"gtk-launch {APP_ID} with {who} starts the root's program")
            window = desktop.window_of(survey.process.pid)
            wm_class = desktop.property(window, "WM_CLASS")
            check(f'"{found["wm_class"]}"' in wm_class,
                  f"the window's class matches the entry's StartupWMClass {found['wm_class']!r}: {wm_class}")
            icons = window_icons(desktop, window)
            check(icons, f"the window carries icons: sizes {sorted(icons)}")
            for size, argb in sorted(icons.items()):
                png = found["icons"].get(str(size))
                check(png is not None and same_picture(argb, png),
                      f"the window's {size} px icon is the theme's picture {png}")

            desktop.move_and_click(*survey.to_screen(*centre(survey.rect("Button1"))))
            wait_for_view(survey, VERDICT_VIEW, "the verdict view after Yes")
            check(True, "Yes shows the verdict and Exit")
            desktop.move_and_click(*survey.to_screen(*centre(survey.rect("Button3"))))
            code = survey.wait_exit()
            check(code == 0, f"Exit ends the program with exit code 0 (got {code})")
            survey.stop()
            survey = None
    except AssertionError as error:
        print(f"FAIL {error}")
        if survey is not None and survey.log():
            print(f"  the program's output:\n{survey.log()}")
        return 1
    finally:
        if survey is not None:
            survey.stop()
        shutil.rmtree(home, ignore_errors=True)
    return 0


def main():
    args = parse_arguments()
    ensure_pyatspi(__file__)
    if not Path(args.root, "usr").is_dir():
        sys.exit(f"not an unpacked package: {args.root}")
    outer = run_in_private_session(__file__, ["--root", str(Path(args.root).resolve())],
                                   args.inner_display, timeout=120)
    return outer if outer is not None else run_inside(args)


if __name__ == "__main__":
    sys.exit(main())
