#!/usr/bin/env python3
"""Renders the built page in headless Chromium and writes the link
preview's image: the question view as a visitor's browser draws it, at
WIDTHxHEIGHT device pixels (a viewport of half that in CSS pixels, two
device pixels to each).

usage: preview.py --chromium PATH --page SITE/index.html --out preview.png
                  --size 1200x630 --profile SCRATCH_DIR

The browser is driven over its DevTools pipe (no network port): the
screenshot is taken once the program has put its window on the page and
the fonts are in, not after a guessed delay.
"""

import argparse
import base64
import fcntl
import json
import os
import select
import shutil
import subprocess
import sys
import time
from pathlib import Path

SCALE = 2
TIMEOUT = 60.0
# True once the window is drawn: the program has taken it over (it is no
# longer busy), the fonts are in, and two frames have gone by.
READY = """new Promise((resolve) => {
  const check = () => {
    if (!document.querySelector('[role="dialog"]:not([aria-busy])')) return setTimeout(check, 20);
    document.fonts.ready.then(() =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(document.title))));
  };
  check();
})"""


class Browser:
    """One headless Chromium spoken to over --remote-debugging-pipe: JSON
    messages ending in a NUL byte, on its fds 3 (in) and 4 (out)."""

    def __init__(self, chromium, profile, width, height):
        to_browser, self._write = os.pipe()
        self._read, from_browser = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--hide-scrollbars", "--font-render-hinting=none",
                "--no-first-run", "--no-default-browser-check", "--remote-debugging-pipe",
                f"--user-data-dir={profile}", f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # the sandbox cannot run as root
        env = {k: v for k, v in os.environ.items() if not k.startswith("DBUS_")}

        # Python opens every file close-on-exec; only the two dup'ed here
        # reach the browser. Both go out of the way first: either may be 3
        # or 4 already, and a dup onto itself would stay close-on-exec.
        def wire():
            high = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser, from_browser)]
            os.dup2(high[0], 3)
            os.dup2(high[1], 4)

        self.log = open(Path(profile, "chromium.log"), "w+")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, env=env, preexec_fn=wire,
                                        close_fds=False)
        os.close(to_browser)
        os.close(from_browser)
        self._buffer = b""
        self._next = 0

    def call(self, method, params=None, session=None, deadline=None):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._write, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._receive(deadline or time.monotonic() + TIMEOUT)
            if reply.get("id") == self._next:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})

    def _receive(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            # A page that never gets ready leaves Chromium silent: wait no
            # longer than the deadline for its next word.
            if left <= 0 or not select.select([self._read], [], [], left)[0]:
                raise TimeoutError("Chromium did not answer in time")
            chunk = os.read(self._read, 1 << 16)
            if not chunk:
                raise RuntimeError(f"Chromium ended (code {self.process.wait()})")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def output(self):
        self.log.seek(0)
        return self.log.read()[-3000:]

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", deadline=time.monotonic() + 10)
                self.process.wait(10)
            except (OSError, RuntimeError, TimeoutError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        os.close(self._write)
        os.close(self._read)
        self.log.close()


def render(browser, page, width, height):
    targets = browser.call("Target.getTargets")["targetInfos"]
    target = next(t["targetId"] for t in targets if t["type"] == "page")
    session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": SCALE, "mobile": False}, session)
    browser.call("Page.enable", {}, session)
    browser.call("Page.navigate", {"url": page.resolve().as_uri()}, session)
    deadline = time.monotonic() + TIMEOUT
    try:
        ready = browser.call("Runtime.evaluate", {"expression": READY, "awaitPromise": True, "returnByValue": True},
                             session, deadline)
    except TimeoutError:
        raise TimeoutError(f"the program's window was not live within {TIMEOUT:.0f} s") from None
    if "exceptionDetails" in ready:
        raise RuntimeError(f"the page failed: {ready['exceptionDetails'].get('text')}")
    shot = browser.call("Page.captureScreenshot", {"format": "png", "fromSurface": True}, session)
    return base64.b64decode(shot["data"])


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise RuntimeError("Chromium's screenshot is not a PNG image")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--chromium", "--page", "--out", "--size", "--profile"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    width, height = (int(n) for n in args.size.split("x"))
    if width % SCALE or height % SCALE:
        sys.exit(f"preview.py: {args.size}: both sides must be multiples of {SCALE}")
    profile = Path(args.profile)
    shutil.rmtree(profile, ignore_errors=True)
    profile.mkdir(parents=True)
    browser = Browser(args.chromium, profile, width // SCALE, height // SCALE)
    try:
        image = render(browser, Path(args.page), width // SCALE, height // SCALE)
        if png_size(image) != (width, height):
            raise RuntimeError(f"the screenshot is {png_size(image)}, not {width}x{height}")
    except (OSError, RuntimeError, TimeoutError, StopIteration, KeyError) as error:
        output = browser.output()
        browser.close()
        sys.exit(f"preview.py: rendering {args.page} failed: {error}\n{output}")
    browser.close()
    Path(args.out).write_bytes(image)


if __name__ == "__main__":
    main()
