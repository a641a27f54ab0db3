#!/usr/bin/env python3
"""Reads back from a Windows exe the protections Windows applies only to
programs that ask for them: ASLR (DYNAMIC_BASE, with the base relocations it
needs), DEP (NX_COMPAT), terminal-server awareness, and no section that is
both writable and executable.

usage: pe_hardening.py EXE [--expect-missing CHECK,...]
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import Checks, parser  # noqa: E402

try:
    import pefile
except ImportError:
    sys.exit("pe_hardening: python3-pefile is missing (scripts/install-deps win)")

NAMES = ["dynamicbase", "relocations", "nxcompat", "tsaware", "no-writable-code"]


def main():
    args = parser(__doc__.splitlines()[0], NAMES).parse_args()
    try:
        pe = pefile.PE(args.binary, fast_load=True)
    except (OSError, pefile.PEFormatError) as error:
        sys.exit(f"{args.binary}: not a PE image: {error}")
    checks = Checks(NAMES)
    dll = pe.OPTIONAL_HEADER.DllCharacteristics
    flag = pefile.DLL_CHARACTERISTICS

    checks.expect("dynamicbase", bool(dll & flag["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"]),
                  f"DYNAMIC_BASE in DllCharacteristics 0x{dll:04x}")
    reloc_dir = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    reloc_sections = [s for s in pe.sections if s.Name.rstrip(b"\0") == b".reloc" and s.SizeOfRawData]
    stripped = bool(pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"])
    checks.expect("relocations", bool(reloc_sections) and reloc_dir.Size > 0 and not stripped,
                  f"a .reloc section, a base relocation directory of {reloc_dir.Size} bytes, "
                  f"RELOCS_STRIPPED {'set' if stripped else 'clear'}")
    checks.expect("nxcompat", bool(dll & flag["IMAGE_DLLCHARACTERISTICS_NX_COMPAT"]),
                  "NX_COMPAT in DllCharacteristics")
    checks.expect("tsaware", bool(dll & flag["IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"]),
                  "TERMINAL_SERVER_AWARE in DllCharacteristics")
    both = [s.Name.rstrip(b"\0").decode(errors="replace") for s in pe.sections
            if s.IMAGE_SCN_MEM_WRITE and s.IMAGE_SCN_MEM_EXECUTE]
    checks.expect("no-writable-code", not both,
                  f"no section both writable and executable ({', '.join(both) or 'none'} of "
                  f"{len(pe.sections)} sections)")
    checks.finish(args.expect_missing)


if __name__ == "__main__":
    main()
