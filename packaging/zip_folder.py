#!/usr/bin/env python3
"""Zips a folder so that the same files give the same zip: names sorted,
every entry dated SOURCE_DATE_EPOCH (else 1980-01-01), fixed permissions,
no extra fields. Everything lies in one top folder named after the zip
(survey-web-1.0.0.zip holds survey-web-1.0.0/), so that unpacking it puts
one folder beside the others, never loose files.

usage: zip_folder.py FOLDER OUT.zip
"""

import os
import sys
import time
import zipfile
from pathlib import Path


def entry(name, stamp, mode):
    """A member dated `stamp`, made on Unix with `mode`; a name ending in /
    is a folder."""
    info = zipfile.ZipInfo(name, stamp[:6])
    info.external_attr = mode << 16 | (0x10 if name.endswith("/") else 0)
    info.create_system = 3
    return info


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, out = Path(sys.argv[1]), Path(sys.argv[2])
    if not folder.is_dir():
        sys.exit(f"zip_folder: not a folder: {folder}")
    if out.suffix != ".zip" or not out.stem:
        sys.exit(f"zip_folder: {out}: the name must end in .zip, and its top folder is named after it")
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    try:
        stamp = time.gmtime(max(int(epoch), 315532800)) if epoch else time.gmtime(315532800)
    except ValueError:
        sys.exit(f"zip_folder: SOURCE_DATE_EPOCH is not a number of seconds: {epoch!r}")
    top = out.stem
    with zipfile.ZipFile(out, "w") as archive:
        archive.writestr(entry(f"{top}/", stamp, 0o40755), b"")
        for path in sorted(folder.rglob("*")):
            name = f"{top}/{path.relative_to(folder).as_posix()}"
            if path.is_dir():
                archive.writestr(entry(f"{name}/", stamp, 0o40755), b"")
            elif path.is_file():
                member = entry(name, stamp, 0o644)
                member.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(member, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main()
