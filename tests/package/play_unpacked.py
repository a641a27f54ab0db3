#!/usr/bin/python3
"""The Debian package's files, unpacked into a scratch root, as a desktop
finds and starts them: the desktop entry and the theme icon resolve to the
root's files, and the program from there plays the survey.

    play_unpacked.py --root DIR

DIR holds the unpacked package (dpkg-deb -x). On a private X display with
its own D-Bus session, with XDG_DATA_DIRS pointing into DIR first: the entry
io.github.tavrendo.Survey.desktop is found there and names the program, the
icon and the window class; the icon theme resolves the icon at every size
to DIR's files; the program the entry names starts from DIR; its window has
that class and shows the theme's picture as its own icon; Yes and then Exit,
clicked with the real pointer, end it with exit code 0.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "soak"))
sys.path.insert(0, str(HERE.parent / "e2e" / "gtk3"))

from private_session import ensure_pyatspi, run_in_private_session  # noqa: E402

APP_ID = "io.github.tavrendo.Survey"
THEME_SIZES = (16, 32, 48, 64, 128, 256)

# What a desktop asks: run with the root's data first, in a child so that
# this process keeps the environment the program gets.
LOOKUP = r"""
import json, sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gio, Gtk
app_id, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
app = Gio.DesktopAppInfo.new(app_id + ".desktop")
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


def program_path(root):
    return os.pathsep.join([str(root / "usr/games"), str(root / "usr/bin")])


def look_up(root, display, home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "GTK_", "GDK_"))}
    # The system's folders after the root's: the hicolor theme's index
    # comes from there, as on a system with the package installed. GIO
    # takes an entry only if its command is on PATH.
    env.update(DISPLAY=display, XDG_DATA_DIRS=f"{root}/usr/share:/usr/share",
               PATH=os.pathsep.join([program_path(root), env.get("PATH", "")]),
               XDG_DATA_HOME=str(Path(home, "data")), XDG_CONFIG_HOME=str(Path(home, "config")),
               XDG_CACHE_HOME=str(Path(home, "cache")), NO_AT_BRIDGE="1")
    result = subprocess.run([sys.executable, "-c", LOOKUP, APP_ID, *map(str, THEME_SIZES)], env=env,
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"the desktop lookup failed: {result.stderr.strip()}")
    return json.loads(result.stdout)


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
    survey = None
    try:
        found = look_up(root, args.inner_display, home)
        entry = root / "usr/share/applications" / f"{APP_ID}.desktop"
        check(found["entry"] == str(entry), f"the desktop entry is found in the root: {found['entry']}")
        check(found["icon"] == APP_ID, f"the entry names the icon {APP_ID}: {found['icon']}")
        for size in THEME_SIZES:
            want = root / f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
            got = found["icons"].get(str(size))
            check(got == str(want), f"the theme resolves {APP_ID} at {size} px to the root's file: {got}")

        # The command the entry names, found first in the root, as a PATH
        # with the package's folder would.
        program = shutil.which(found["executable"] or "", path=program_path(root))
        check(program == str(root / "usr/games" / "tavrendo-survey"),
              f"the entry's command {found['executable']!r} is the root's program: {program}")

        desktop.move(5, 5)
        survey = Survey(program, args.inner_display, Path(home))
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
