#!/usr/bin/env python3
"""Checks what the built Windows exe carries: a 32-bit x86 GUI program with
the six-image MAINICON, the manifest, the stored window description TFORM1,
the version information Explorer shows in its properties, and imports of
system DLLs only.

usage: inspect_exe.py EXE [--lfm PATH] [--version X.Y.Z]
       (default: src/unit1.lfm of this tree; the version is checked when given)
"""

import argparse
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

try:
    import pefile
except ImportError:
    sys.exit("inspect_exe: python3-pefile is missing (scripts/install-deps win)")

RT_ICON, RT_GROUP_ICON, RT_RCDATA, RT_MANIFEST = 3, 14, 10, 24
ICON_SIZES = (256, 128, 64, 48, 32, 16)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
               "advapi32.dll", "shell32.dll", "ole32.dll", "uxtheme.dll", "ntdll.dll"}
V1 = "{urn:schemas-microsoft-com:asm.v1}"
V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMMON_CONTROLS = {"type": "win32", "name": "Microsoft.Windows.Common-Controls",
                   "version": "6.0.0.0", "processorArchitecture": "*",
                   "publicKeyToken": "6595b64144ccf1df", "language": "*"}
OWN_IDENTITY = {"version": "1.0.0.0", "processorArchitecture": "*",
                "name": "CompanyName.ProductName.YourApp", "type": "win32"}
# Russian, Unicode: the one language of the strings.
VERSION_LANGUAGE = "041904B0"
VERSION_STRINGS = {"CompanyName": "Tavrendo", "FileDescription": "Соц. опрос",
                   "InternalName": "survey", "LegalCopyright": "© 2026 Tavrendo",
                   "OriginalFilename": "survey.exe", "ProductName": "Соц. опрос"}


class Report:
    def __init__(self):
        self.failures = 0

    def expect(self, ok, what):
        print(f"{'ok  ' if ok else 'FAIL'} {what}")
        self.failures += 0 if ok else 1
        return ok


def resources(pe, type_id):
    """{name or id: bytes of the first language} of one resource type."""
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in directory.entries if directory is not None else []:
        if kind.id != type_id:
            continue
        for entry in kind.directory.entries:
            key = str(entry.name) if entry.name is not None else entry.id
            language = entry.directory.entries[0]
            found[key] = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
    return found


def check_header(pe, report):
    report.expect(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]
                  and pe.OPTIONAL_HEADER.Magic == pefile.OPTIONAL_HEADER_MAGIC_PE,
                  "32-bit x86 (PE32, i386)")
    report.expect(pe.OPTIONAL_HEADER.Subsystem ==
                  pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], "GUI subsystem")


def check_icon(pe, report):
    group = resources(pe, RT_GROUP_ICON).get("MAINICON")
    if not report.expect(group is not None, "icon group MAINICON present"):
        return
    images = resources(pe, RT_ICON)
    _, kind, count = struct.unpack_from("<HHH", group)
    report.expect(kind == 1 and count == len(ICON_SIZES), f"MAINICON has six entries ({count})")
    for index in range(min(count, len(ICON_SIZES))):
        width, height, _, _, _, bits, _, image_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * index)
        size = ICON_SIZES[index]
        width, height = width or 256, height or 256
        data = images.get(image_id, b"")
        label = f"entry {index + 1}: {size} x {size}"
        if size == 256:
            ok = data.startswith(PNG_SIGNATURE) and \
                struct.unpack(">II", data[16:24]) == (256, 256) and data[24:26] == b"\x08\x06"
            report.expect(width == height == 256 and bits == 32 and ok,
                          f"{label} as a 32-bit RGBA PNG")
            continue
        ok = len(data) >= 40
        if ok:
            header, bmp_w, bmp_h, _, bmp_bits = struct.unpack_from("<IiiHH", data)
            mask = (size + 31) // 32 * 4 * size
            ok = (header == 40 and bmp_w == size and bmp_h == 2 * size and bmp_bits == 32
                  and len(data) == 40 + size * size * 4 + mask)
        report.expect(width == height == size and bits == 32 and ok,
                      f"{label} as a 32-bit bitmap with mask")


def check_manifest(pe, report):
    text = resources(pe, RT_MANIFEST).get(1)
    if not report.expect(text is not None, "manifest (RT_MANIFEST 1) present"):
        return
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        report.expect(False, f"manifest parses as XML: {error}")
        return
    head = text.split(b"?>", 1)[0]
    report.expect(b'encoding="UTF-8"' in head and b'standalone="yes"' in head,
                  "manifest is UTF-8 and standalone")
    report.expect(root.tag == V1 + "assembly" and root.get("manifestVersion") == "1.0",
                  "manifest version 1.0")
    identity = root.find(V1 + "assemblyIdentity")
    report.expect(identity is not None and
                  all(identity.get(k) == v for k, v in OWN_IDENTITY.items()),
                  "assembly identity " + ", ".join(f"{k}={v}" for k, v in OWN_IDENTITY.items()))
    description = root.find(V1 + "description")
    report.expect(description is not None and
                  description.text == "Your application description here.", "description")
    dependents = root.findall(f"{V1}dependency/{V1}dependentAssembly/{V1}assemblyIdentity")
    report.expect(len(dependents) == 1 and
                  all(dependents[0].get(k) == v for k, v in COMMON_CONTROLS.items()),
                  "one dependency: Common-Controls 6.0.0.0 with its public key token")
    level = root.find(f"{V3}trustInfo/{V3}security/{V3}requestedPrivileges/"
                      f"{V3}requestedExecutionLevel")
    report.expect(level is not None and level.get("level") == "asInvoker" and
                  level.get("uiAccess") == "false", "runs asInvoker, uiAccess false")


def check_description(pe, lfm, report):
    stored = resources(pe, RT_RCDATA).get("TFORM1")
    report.expect(stored is not None and stored == lfm.read_bytes(),
                  f"RCDATA TFORM1 equals {lfm.name}")


def check_version(pe, version, report):
    tables = {}
    translations = []
    for info in (pe.FileInfo[0] if getattr(pe, "FileInfo", None) else []):
        for table in getattr(info, "StringTable", []):
            tables[table.LangID.decode().upper()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        for var in getattr(info, "Var", []):
            translations.extend(var.entry.values())
    if not report.expect(list(tables) == [VERSION_LANGUAGE] and translations == ["0x0419 0x04b0"],
                         f"version information in Russian, Unicode only: {sorted(tables)}, {translations}"):
        return
    strings = tables[VERSION_LANGUAGE]
    want = dict(VERSION_STRINGS)
    if version:
        four = ".".join((version.split(".") + ["0"] * 4)[:4])
        want.update(FileVersion=four, ProductVersion=four)
    for key, value in want.items():
        report.expect(strings.get(key) == value, f"version information {key} = {value!r} "
                                                  f"(found {strings.get(key)!r})")
    if version:
        fixed = pe.VS_FIXEDFILEINFO[0]
        numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                   fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF]
        report.expect(".".join(map(str, numbers)) == want["FileVersion"],
                      f"fixed file version {'.'.join(map(str, numbers))}")


def check_imports(pe, report):
    names = sorted(entry.dll.decode().lower()
                   for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    others = [n for n in names if n not in SYSTEM_DLLS]
    report.expect(not others, "imports system DLLs only: " + ", ".join(names) +
                  (f" (not shipped with Windows: {', '.join(others)})" if others else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe", type=Path)
    parser.add_argument("--lfm", type=Path,
                        default=Path(__file__).resolve().parents[2] / "src" / "unit1.lfm")
    parser.add_argument("--version", help="the project's version, as X.Y.Z")
    args = parser.parse_args()
    try:
        pe = pefile.PE(str(args.exe))
    except (OSError, pefile.PEFormatError) as error:
        sys.exit(f"inspect_exe: {args.exe} is not a readable PE file: {error}")
    report = Report()
    check_header(pe, report)
    check_icon(pe, report)
    check_manifest(pe, report)
    check_description(pe, args.lfm, report)
    check_version(pe, args.version, report)
    check_imports(pe, report)
    print(f"{args.exe.name}: {args.exe.stat().st_size} bytes, "
          f"{'passed' if report.failures == 0 else 'FAILED'}")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
