#!/usr/bin/env python3
"""The web page's zip as packaging/zip_folder.py makes it: everything in one
top folder named after the zip, unpacking to that folder alone with the
site's bytes, the same bytes from any folder, and clear errors.

    zip_names.py --zipper packaging/zip_folder.py --version 1.0.0
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

# A small site: files at the top, a folder with a file, an empty folder.
SITE = {
    "index.html": b"<!DOCTYPE html>\n<title>x</title>\n",
    "survey.js": b"'use strict';\n" * 50,
    "icons/survey-32.png": bytes(range(256)),
}
EMPTY = ["empty"]
EPOCH = 1700000000


def make_site(root):
    for name, data in SITE.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    for name in EMPTY:
        (root / name).mkdir()


def run(zipper, folder, out):
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH))
    return subprocess.run([sys.executable, str(zipper), str(folder), str(out)], env=env,
                          capture_output=True, text=True)


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, ok, what):
        print(f"{'ok  ' if ok else 'FAIL'} {what}")
        self.failed += 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--zipper", required=True, type=Path)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()
    top = f"survey-web-{args.version}"
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="survey-zip-") as scratch:
        scratch = Path(scratch)
        site, other = scratch / "site", scratch / "a" / "much" / "longer" / "site"
        make_site(site)
        make_site(other)
        out = scratch / f"{top}.zip"
        done = run(args.zipper, site, out)
        checks.expect(done.returncode == 0, f"zips the site ({done.stderr.strip() or 'no message'})")
        if done.returncode != 0:
            return 1

        with zipfile.ZipFile(out) as archive:
            names = archive.namelist()
            infos = archive.infolist()
        expected = [f"{top}/", f"{top}/empty/", f"{top}/icons/", f"{top}/icons/survey-32.png",
                    f"{top}/index.html", f"{top}/survey.js"]
        checks.expect(names == expected, f"names: {names}")
        checks.expect(all(n.startswith(f"{top}/") for n in names), f"one top folder, {top}/")
        checks.expect(not any(n.startswith("/") or ".." in n.split("/") or "\\" in n for n in names),
                      "no name leaves the top folder")
        stamp = time.gmtime(EPOCH)[:6]
        checks.expect(all(i.date_time == stamp for i in infos),
                      f"every entry dated SOURCE_DATE_EPOCH {stamp}")
        checks.expect(all(i.is_dir() == i.filename.endswith("/") for i in infos) and
                      all((i.external_attr >> 16) & 0o170000 == (0o040000 if i.is_dir() else 0)
                          for i in infos), "folders are folders, files are files")

        unpacked = scratch / "unpacked"
        unpacked.mkdir()
        with zipfile.ZipFile(out) as archive:
            archive.extractall(unpacked)
        checks.expect([p.name for p in unpacked.iterdir()] == [top],
                      f"unpacks into {top}/ alone: {sorted(p.name for p in unpacked.iterdir())}")
        same = all((unpacked / top / n).read_bytes() == d for n, d in SITE.items())
        checks.expect(same and (unpacked / top / "empty").is_dir(), "with the site's bytes and folders")

        again = scratch / "again" / f"{top}.zip"
        again.parent.mkdir()
        run(args.zipper, other, again)
        checks.expect(again.read_bytes() == out.read_bytes(),
                      "the same site from another folder gives the same bytes")

        for folder, target, says in ((site, scratch / "site.tar", "must end in .zip"),
                                     (scratch / "missing", scratch / "x.zip", "not a folder")):
            refused = run(args.zipper, folder, target)
            checks.expect(refused.returncode != 0 and says in refused.stderr and
                          str(target if says.startswith("must") else folder) in refused.stderr,
                          f"refuses {folder.name} -> {target.name}: {refused.stderr.strip()}")
    print(f"{'all held' if checks.failed == 0 else f'{checks.failed} failed'}")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
