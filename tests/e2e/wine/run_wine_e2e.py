#!/usr/bin/env python3
"""Runs one end-to-end scenario of the Windows exe under Wine on a private Xvfb.

usage: run_wine_e2e.py --exe PATH --client PATH --scenario NAME --font narrow|none
                       [--dpi N] [--work DIR] [--save-reference]

--font narrow registers "Arial Narrow" as a replacement for Liberation Sans
Narrow in the Wine prefix; --font none leaves the face missing; --dpi sets
the prefix's text resolution (LogPixels, default 96). Each font mode and DPI
has its own prefix under --work (default: beside the client), made on first
use and reused after. Screenshots of the views land in WORK/shots and are
compared loosely with reference/<view>-<font>.png; --save-reference stores
them there instead. Everything started here is ended here, by PID.
"""

import argparse
import contextlib
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
REFERENCE = HERE / "reference"
SCENARIOS = ("geometry", "evade", "answer", "keys", "close", "startup-error", "seeding", "stale",
             "scaled", "reactivate", "reader")
SCREEN = "1024x768x24"
CLIENT_TIMEOUT = 150


def fail(message):
    print(f"run_wine_e2e: {message}", file=sys.stderr)
    sys.exit(2)


def windows_path(path):
    # Wine maps the Unix root to drive Z:.
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def stop(process, timeout=5):
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


def start_dbus():
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, text=True)
    address = daemon.stdout.readline().strip()
    if not address:
        stop(daemon)
        fail("dbus-daemon gave no address")
    return daemon, address


def start_xvfb():
    # Xvfb picks a free display itself and tells us which.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        stop(xvfb)
        fail("Xvfb did not start")
    return xvfb, f":{number}"


def server_listening(server):
    """The server works in its socket directory once it has made it."""
    if server.poll() is not None:
        return True
    try:
        return (Path(os.readlink(f"/proc/{server.pid}/cwd")) / "socket").exists()
    except OSError:
        return False


def end_wine(server, env):
    """Asks our server to end the prefix's processes (services, devices) and
    itself; they are all children of this run."""
    if server.poll() is None:
        subprocess.run(["wineserver", "--kill"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30, check=False)
    stop(server, timeout=10)


def start_private_wine(cleanup, work, name):
    """Takes the prefix work/wineprefix-NAME for this run and starts a D-Bus
    session, an Xvfb and the prefix's own Wine server for it; `cleanup` (an
    ExitStack) ends them all by PID. Returns the prefix and the environment."""
    prefix = work / f"wineprefix-{name}"
    # One run at a time per prefix: the cursor and the registry are shared.
    lock = cleanup.enter_context(open(work / f"wineprefix-{name}.lock", "w"))
    fcntl.flock(lock, fcntl.LOCK_EX)
    started = []
    cleanup.callback(lambda: [stop(p) for p in reversed(started)])
    dbus, address = start_dbus()
    started.append(dbus)
    xvfb, display = start_xvfb()
    started.append(xvfb)
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", DISPLAY=display,
               DBUS_SESSION_BUS_ADDRESS=address, WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("WAYLAND_DISPLAY", None)
    prefix.mkdir(parents=True, exist_ok=True)
    # Our own server, so that ending it by its PID ends the prefix's helper
    # processes too.
    server = subprocess.Popen(["wineserver", "--foreground", "--persistent"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(server)
    cleanup.callback(end_wine, server, env)
    wait_for(lambda: server_listening(server), 10, "the Wine server")
    if server.poll() is not None:
        fail(f"wineserver exited at once (another one serves {prefix}?)")
    return prefix, env


def run_client(command, env, timeout, work):
    """Runs a Wine client, copies its output to ours, and returns its exit
    code, or None when it did not finish within the timeout."""
    # Output through a file: Wine's helper processes inherit the handles and
    # would hold a pipe open.
    with tempfile.TemporaryFile(mode="w+", dir=work) as log:
        try:
            code = subprocess.run(command, env=env, timeout=timeout, stdout=log,
                                  stderr=subprocess.STDOUT).returncode
        except subprocess.TimeoutExpired:
            code = None
        log.seek(0)
        sys.stdout.write(log.read())
    return code


def narrow_font_file():
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", "Liberation Sans Narrow"],
                               capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    return Path(found) if found and "Narrow" in found else None


def registry_script(font, dpi):
    lines = ["REGEDIT4", "", r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"Managed"="N"', ""]
    if dpi != 96:
        lines += [r"[HKEY_CURRENT_USER\Control Panel\Desktop]", f'"LogPixels"=dword:{dpi:08x}', ""]
    if font == "narrow":
        lines += [r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]",
                  '"Arial Narrow"="Liberation Sans Narrow"', ""]
    return "\r\n".join(lines)


def prepare_prefix(prefix, font, env, dpi=96):
    marker = prefix / ".survey-ready"
    if marker.exists():
        return
    print(f"run_wine_e2e: creating the Wine prefix {prefix} (once)", flush=True)
    subprocess.run(["wine", "wineboot", "--init"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    if font == "narrow":
        face = narrow_font_file()
        if face is None:
            fail("Liberation Sans Narrow is not installed (fonts-liberation)")
        fonts = prefix / "drive_c" / "windows" / "Fonts"
        fonts.mkdir(parents=True, exist_ok=True)
        shutil.copy(face, fonts / face.name)
    script = prefix / "survey.reg"
    script.write_text(registry_script(font, dpi), encoding="ascii")
    subprocess.run(["wine", "regedit", "/S", windows_path(script)], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    marker.write_text("ok\n")


def compare(shot, reference, diff_path):
    """Loose: same size, and at most 1% of the pixels differ visibly."""
    from PIL import Image, ImageChops
    a = Image.open(shot).convert("RGB")
    b = Image.open(reference).convert("RGB")
    if a.size != b.size:
        return f"size {a.size} differs from the reference's {b.size}"
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 48 else 0)
    changed = sum(1 for v in diff.getdata() if v)
    if changed > a.size[0] * a.size[1] // 100:
        diff.save(diff_path)
        return f"{changed} pixels differ from the reference (diff: {diff_path})"
    return None


def collect_shots(out_dir, shots_dir, font, save_reference):
    from PIL import Image
    problems = []
    for bmp in sorted(Path(out_dir).glob("*.bmp")):
        name = f"{bmp.stem}-{font}.png"
        png = shots_dir / name
        Image.open(bmp).save(png)
        reference = REFERENCE / name
        if save_reference:
            REFERENCE.mkdir(exist_ok=True)
            shutil.copy(png, reference)
            print(f"run_wine_e2e: saved reference {reference.name}")
        elif reference.exists():
            problem = compare(png, reference, shots_dir / f"{bmp.stem}-{font}.diff.png")
            print(f"{'FAIL' if problem else 'ok  '} screenshot {name} matches the reference"
                  + (f": {problem}" if problem else ""))
            if problem:
                problems.append(problem)
        else:
            print(f"     screenshot {name} kept in {shots_dir} (no reference yet)")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--client", required=True, type=Path)
    parser.add_argument("--scenario", required=True, choices=SCENARIOS)
    parser.add_argument("--font", required=True, choices=("narrow", "none"))
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--work", type=Path)
    parser.add_argument("--save-reference", action="store_true")
    args = parser.parse_args()
    for path in (args.exe, args.client):
        if not path.is_file():
            fail(f"{path} does not exist")
    for tool in ("wine", "wineserver", "Xvfb", "dbus-daemon"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed (scripts/install-deps win)")

    work = (args.work or args.client.resolve().parent).resolve()
    shots = work / "shots"
    shots.mkdir(parents=True, exist_ok=True)

    with contextlib.ExitStack() as cleanup:
        name = args.font if args.dpi == 96 else f"{args.font}-{args.dpi}dpi"
        prefix, env = start_private_wine(cleanup, work, name)

        begun = time.monotonic()
        prepare_prefix(prefix, args.font, env, dpi=args.dpi)
        out_dir = Path(tempfile.mkdtemp(prefix=f"{args.scenario}-", dir=work))
        cleanup.callback(shutil.rmtree, out_dir, ignore_errors=True)
        command = ["wine", str(args.client), "--exe", windows_path(args.exe),
                   "--scenario", args.scenario, "--out", windows_path(out_dir)]
        code = run_client(command, env, CLIENT_TIMEOUT, work)
        if code is None:
            print(f"FAIL the client did not finish within {CLIENT_TIMEOUT} s")
            code = 1
        problems = collect_shots(out_dir, shots, args.font, args.save_reference)
        print(f"run_wine_e2e: {args.scenario} ({args.font}) took "
              f"{time.monotonic() - begun:.1f} s")
        return 1 if code != 0 or problems else 0


if __name__ == "__main__":
    sys.exit(main())
