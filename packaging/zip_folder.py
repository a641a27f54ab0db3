#!/usr/bin/env python3
"""Zips a folder so that the same files give the same zip: names sorted,
every entry dated SOURCE_DATE_EPOCH (else 1980-01-01), fixed permissions,
no extra fields.

usage: zip_folder.py FOLDER OUT.zip
"""

import os
import sys
import time
import zipfile
from pathlib import Path


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, out = Path(sys.argv[1]), Path(sys.argv[2])
    if not folder.is_dir():
        sys.exit(f"zip_folder: not a folder: {folder}")
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    try:
        stamp = time.gmtime(max(int(epoch), 315532800)) if epoch else time.gmtime(315532800)
    except ValueError:
        sys.exit(f"zip_folder: SOURCE_DATE_EPOCH is not a number of seconds: {epoch!r}")
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    with zipfile.ZipFile(out, "w") as archive:
        for path in files:
            entry = zipfile.ZipInfo(path.relative_to(folder).as_posix(), stamp[:6])
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            entry.create_system = 3
            archive.writestr(entry, path.read_bytes(), compresslevel=9)


if __name__ == "__main__":
    main()
