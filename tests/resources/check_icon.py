#!/usr/bin/python3
"""Checks the application icon and manifest, either as files or as the
resources of a built Windows executable.

Usage: check_icon.py (ICO | EXE) [--manifest FILE] [--pngs DIR]

  ICO         the .ico: six entries 256 (PNG), 128, 64, 48, 32, 16 (32-bit
              bitmaps with AND mask), in that order.
  EXE         a PE file: its MAINICON group is checked the same way and its
              manifest (type 24, id 1) as with --manifest.
  --manifest  the manifest file to check.
  --pngs      folder with survey-<N>.png: every entry must show the same pixels.
"""

import argparse
import io
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SIZES = (256, 128, 64, 48, 32, 16)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24


class Bad(Exception):
    pass


def expect(ok, what):
    if not ok:
        raise Bad(what)


def ico_entries(data):
    """(width, height, planes, bitcount, image bytes) per entry of an .ico."""
    expect(len(data) >= 6, "file too short for an icon header")
    reserved, kind, count = struct.unpack_from("<HHH", data)
    expect(reserved == 0 and kind == 1, f"not an icon file (reserved {reserved}, type {kind})")
    expect(len(data) >= 6 + 16 * count, "icon directory runs past the end of the file")
    entries = []
    for i in range(count):
        w, h, _, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        expect(offset >= 6 + 16 * count and offset + size <= len(data),
               f"entry {i + 1}: data lies outside the file")
        entries.append((w or 256, h or 256, planes, bits, data[offset:offset + size]))
    return entries


def exe_entries_and_manifest(path):
    import pefile  # only needed for executables

    try:
        pe = pefile.PE(str(path))
    except pefile.PEFormatError as e:
        raise Bad(f"not a PE file: {e}") from e
    expect(hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"), "executable has no resources")

    def find(kind, key):
        for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if t.id == kind:
                for e in t.directory.entries:
                    if (str(e.name) if e.name else e.id) == key:
                        d = e.directory.entries[0].data.struct
                        return pe.get_data(d.OffsetToData, d.Size)
        raise Bad(f"executable lacks resource {key!r} of type {kind}")

    group = find(RT_GROUP_ICON, "MAINICON")
    _, kind, count = struct.unpack_from("<HHH", group)
    expect(kind == 1, "MAINICON is not an icon group")
    entries = []
    for i in range(count):
        w, h, _, _, planes, bits, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        entries.append((w or 256, h or 256, planes, bits, find(RT_ICON, icon_id)))
    return entries, find(RT_MANIFEST, 1)


def decode(n, blob):
    """The entry as RGBA rows, checking how it is stored."""
    if n == 256:
        expect(blob.startswith(PNG_SIGNATURE), "256 entry is not stored as PNG")
        w, h, depth, colour = struct.unpack_from(">IIBB", blob, 16)
        expect((w, h, depth, colour) == (256, 256, 8, 6), "256 PNG is not 256 x 256 8-bit RGBA")
        from PIL import Image

        img = Image.open(io.BytesIO(blob)).convert("RGBA")
        return [[img.getpixel((x, y)) for x in range(n)] for y in range(n)]

    expect(not blob.startswith(PNG_SIGNATURE), f"{n} entry is PNG, expected a bitmap")
    hdr = struct.unpack_from("<IiiHHI", blob)
    expect(hdr == (40, n, 2 * n, 1, 32, 0),
           f"{n} entry header {hdr}, expected BITMAPINFOHEADER {n} x {2 * n}, 1 plane, 32 bpp, BI_RGB")
    stride = (n + 31) // 32 * 4
    expect(len(blob) == 40 + 4 * n * n + stride * n, f"{n} entry has {len(blob)} bytes")
    xor, mask = blob[40:40 + 4 * n * n], blob[40 + 4 * n * n:]
    rows = []
    for y in range(n):  # bottom-up
        src = n - 1 - y
        row = []
        for x in range(n):
            b, g, r, a = xor[4 * (src * n + x):4 * (src * n + x) + 4]
            masked = bool(mask[src * stride + x // 8] & (0x80 >> (x % 8)))
            expect(masked == (a == 0), f"{n} entry: AND mask disagrees with alpha at ({x}, {y})")
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def check_icon(entries, pngs):
    got = [(w, h) for w, h, *_ in entries]
    expect(got == [(n, n) for n in SIZES], f"entries {got}, expected {SIZES} in that order")
    for (n, _, planes, bits, blob) in entries:
        expect((planes, bits) == (1, 32), f"{n} entry: planes {planes}, bits {bits}")
        rows = decode(n, blob)
        expect(any(p[3] == 0 for p in rows[0]) and any(p[3] == 255 for r in rows for p in r),
               f"{n} entry: expected transparent corners and opaque artwork")
        if pngs:
            from PIL import Image

            ref = Image.open(pngs / f"survey-{n}.png").convert("RGBA")
            expect(ref.size == (n, n), f"survey-{n}.png is {ref.size}")
            for y, row in enumerate(rows):
                for x, p in enumerate(row):
                    expect(p == ref.getpixel((x, y)) or p[3] == 0 == ref.getpixel((x, y))[3],
                           f"{n} entry differs from survey-{n}.png at ({x}, {y})")


def check_manifest(data):
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3"}
    expect(data.lstrip().startswith(b"<?xml"), "manifest lacks an XML declaration")
    decl = data.split(b"?>", 1)[0]
    expect(b'encoding="UTF-8"' in decl and b'standalone="yes"' in decl,
           "manifest is not declared UTF-8 and standalone")
    root = ET.fromstring(data)
    expect(root.tag == "{%s}assembly" % ns["v1"] and root.get("manifestVersion") == "1.0",
           "manifest root is not an asm.v1 assembly, version 1.0")

    def attrs(path, **want):
        el = root.find(path, ns)
        expect(el is not None, f"manifest lacks {path}")
        got = {k: el.get(k) for k in want}
        expect(got == want, f"{path}: {got}, expected {want}")

    attrs("v1:assemblyIdentity", version="1.0.0.0", processorArchitecture="*",
          name="CompanyName.ProductName.YourApp", type="win32")
    desc = root.find("v1:description", ns)
    expect(desc is not None and desc.text == "Your application description here.",
           "manifest description is wrong")
    deps = root.findall("v1:dependency/v1:dependentAssembly", ns)
    expect(len(deps) == 1, f"manifest has {len(deps)} dependent assemblies, expected 1")
    attrs("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity",
          name="Microsoft.Windows.Common-Controls", type="win32", version="6.0.0.0",
          processorArchitecture="*", language="*", publicKeyToken="6595b64144ccf1df")
    attrs("v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel",
          level="asInvoker", uiAccess="false")


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file", type=Path)
    ap.add_argument("--manifest", type=Path)
    ap.add_argument("--pngs", type=Path)
    args = ap.parse_args(argv)
    try:
        data = args.file.read_bytes()
        manifest = args.manifest.read_bytes() if args.manifest else None
        if data.startswith(b"MZ"):
            entries, manifest = exe_entries_and_manifest(args.file)
        else:
            entries = ico_entries(data)
        check_icon(entries, args.pngs)
        if manifest is not None:
            check_manifest(manifest)
    except (Bad, OSError, ET.ParseError, struct.error) as e:
        print(f"{args.file}: {e}", file=sys.stderr)
        return 1
    print(f"{args.file}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
