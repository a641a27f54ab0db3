#!/usr/bin/env python3
"""Reads back from a Linux executable what Debian's hardening=+all puts
there: position independence, read-only relocations bound at start-up, the
stack protector, fortified libc calls, a non-executable stack, stack clash
probes (-fstack-clash-protection) and control-flow protection
(-fcf-protection).

usage: elf_hardening.py BINARY [--runtime ARCHIVE]... [--expect-missing CHECK,...]

Stack clash protection shows in the code: a frame of a page or more is
grown a page at a time, each page touched (or $0x0,(%rsp)), and a function
that never returns touches its stack as it begins (push/pop). The
program must carry such probes, and none of its own functions may grow the
stack by a page or more, or by an amount known only at run time, without
them. Functions linked in from the static C++ runtime (each --runtime
archive, as libstdc++.a, libgcc.a) are Debian's, built without the probes,
and are not counted.

The control-flow check needs the symbol table (an unstripped build): every
global function must open with ENDBR64. Debian 12's C library start-up files
(_start, _init, _fini, and _dl_relocate_static_pie without PIE) carry no
IBT/SHSTK marking, so the linker leaves that marking out of the
.note.gnu.property of every program linked there; the note is reported, the
instructions are what is checked.
"""

import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import Checks, parser  # noqa: E402

NAMES = ["pie", "relro", "bindnow", "stack-protector", "fortify", "noexecstack", "stack-clash",
         "cf-protection"]
PAGE = 4096
ENDBR64 = bytes.fromhex("f30f1efa")
# From the C library's start-up files, which Debian 12 builds without CET.
CRT_FUNCTIONS = {"_start", "_init", "_fini", "_dl_relocate_static_pie"}


def readelf(binary, *options):
    result = subprocess.run(["readelf", "-W", *options, binary], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"readelf {' '.join(options)} {binary}: {result.stderr.strip()}")
    return result.stdout


def program_headers(binary):
    """[(type, flags)] of the program headers."""
    rows = []
    for line in readelf(binary, "-l").splitlines():
        fields = line.split()
        if fields and fields[0].isupper() and len(fields) >= 7 and fields[1].startswith("0x"):
            flags = "".join(f for f in fields[6:-1] if f in ("R", "W", "E", "RW", "RWE", "RE"))
            rows.append((fields[0], flags))
    return rows


def dynamic_flags(binary):
    """The words of the FLAGS and FLAGS_1 entries of the dynamic section."""
    words = {"FLAGS": set(), "FLAGS_1": set()}
    for line in readelf(binary, "-d").splitlines():
        match = re.search(r"\((FLAGS(?:_1)?)\)\s+(.*)", line)
        if match:
            words[match.group(1)].update(match.group(2).replace("Flags:", "").split())
    return words


def imported_functions(binary):
    names = set()
    for line in readelf(binary, "--dyn-syms").splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[6] == "UND":
            names.add(fields[7].split("@")[0])
    return names


class Image:
    """Bytes at virtual addresses, through the section table."""

    def __init__(self, binary):
        self.data = Path(binary).read_bytes()
        self.sections = []
        for line in readelf(binary, "-S").splitlines():
            match = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)\s+([0-9a-f]+)",
                             line)
            if match and match.group(2) != "NOBITS":
                self.sections.append(tuple(int(match.group(i), 16) for i in (3, 4, 5)))

    def read(self, address, size):
        for start, offset, length in self.sections:
            if start <= address < start + length:
                at = offset + address - start
                return self.data[at:at + size]
        return b""


def global_functions(binary):
    """[(name, address)] of the defined global and weak functions, or None
    without a symbol table."""
    text = readelf(binary, "-s")
    if "Symbol table '.symtab'" not in text:
        return None
    functions = []
    for line in text.split("Symbol table '.symtab'", 1)[1].splitlines():
        fields = line.split()
        if (len(fields) >= 8 and fields[3] == "FUNC" and fields[4] in ("GLOBAL", "WEAK")
                and fields[6] != "UND" and int(fields[1], 16) != 0):
            functions.append((fields[7], int(fields[1], 16)))
    return functions


def defined_in(archives):
    """The names of the symbols the archives define."""
    names = set()
    for archive in archives:
        result = subprocess.run(["nm", "--defined-only", "-P", archive], capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"nm {archive}: {result.stderr.strip()}")
        names.update(line.split()[0] for line in result.stdout.splitlines()
                     if len(line.split()) >= 2 and not line.endswith(":"))
    return names


def stack_growth(binary):
    """{function: (probes, grows)}: whether it touches the stack it grows
    (or $0x0 on %rsp, or a push/pop pair), and whether it grows it by a page
    or more, or by a variable amount, at once."""
    text = subprocess.run(["objdump", "-d", "--no-show-raw-insn", binary], capture_output=True,
                          text=True)
    if text.returncode != 0:
        sys.exit(f"objdump -d {binary}: {text.stderr.strip()}")
    functions = {}
    name = None
    previous = ""
    for line in text.stdout.splitlines():
        header = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if header:
            name = header.group(1)
            functions.setdefault(name, [False, False, False])
            previous = ""
            continue
        if name is None or "\t" not in line:
            continue
        instruction = line.split("\t", 1)[1].strip()
        entry = functions[name]
        if re.match(r"orq? +\$0x0,(-?0x[0-9a-f]+)?\(%rsp\)", instruction):
            entry[0] = True  # a page probe
        elif previous == "push   %rax" and instruction == "pop    %rax":
            entry[1] = True  # the probe of a function that does not return
        grow = re.match(r"sub +(?:\$0x([0-9a-f]+)|%\w+),%rsp$", instruction)
        if grow and (grow.group(1) is None or int(grow.group(1), 16) >= PAGE):
            entry[2] = True
        previous = instruction
    return {n: (pages, pair, grows) for n, (pages, pair, grows) in functions.items()}


def demangled(names):
    result = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
    return result.stdout.splitlines() if result.returncode == 0 and names else names


def property_note(binary):
    match = re.search(r"x86 feature: ([^\n]*)", readelf(binary, "-n"))
    return match.group(1).strip() if match else "none"


def main():
    p = parser(__doc__.splitlines()[0], NAMES)
    p.add_argument("--runtime", action="append", default=[],
                   help="a static runtime archive whose functions are not the program's own")
    args = p.parse_args()
    binary = args.binary
    checks = Checks(NAMES)

    headers = program_headers(binary)
    types = {kind for kind, _ in headers}
    flags = dynamic_flags(binary)
    header = readelf(binary, "-h")
    checks.expect("pie", "DYN" in header.split("Type:", 1)[1].split("\n", 1)[0]
                  and "INTERP" in types and "PIE" in flags["FLAGS_1"],
                  "ELF type DYN with an interpreter and FLAGS_1 PIE")
    checks.expect("relro", "GNU_RELRO" in types, "a GNU_RELRO segment")
    checks.expect("bindnow", "BIND_NOW" in flags["FLAGS"] and "NOW" in flags["FLAGS_1"],
                  f"FLAGS BIND_NOW and FLAGS_1 NOW (FLAGS {sorted(flags['FLAGS'])}, "
                  f"FLAGS_1 {sorted(flags['FLAGS_1'])})")

    imports = imported_functions(binary)
    checks.expect("stack-protector", "__stack_chk_fail" in imports, "imports __stack_chk_fail")
    fortified = sorted(n for n in imports if n.startswith("__") and n.endswith("_chk")
                       and n != "__stack_chk_fail")
    checks.expect("fortify", bool(fortified), f"fortified libc calls: {', '.join(fortified) or 'none'}")

    stack = [f for kind, f in headers if kind == "GNU_STACK"]
    checks.expect("noexecstack", bool(stack) and "E" not in stack[0],
                  f"GNU_STACK without execute ({stack[0] if stack else 'no such header'})")

    runtime = defined_in(args.runtime)
    own = {n: growth for n, growth in stack_growth(binary).items() if n not in runtime}
    probing = demangled(sorted(n for n, (pages, pair, _) in own.items() if pages or pair))
    unprobed = demangled(sorted(n for n, (pages, _, grows) in own.items() if grows and not pages))
    checks.expect("stack-clash", bool(probing) and not unprobed,
                  f"{len(probing)} of {len(own)} own functions probe the stack"
                  + (f" ({', '.join(probing[:4])}{' ...' if len(probing) > 4 else ''})" if probing else "")
                  + "; growing it by a page or more, or by a run-time amount, unprobed: "
                  + (", ".join(unprobed[:8]) + (" ..." if len(unprobed) > 8 else "") if unprobed else "none"))

    functions = global_functions(binary)
    if functions is None:
        sys.exit(f"{binary}: no symbol table; the control-flow check needs an unstripped build")
    image = Image(binary)
    own = [(name, address) for name, address in functions if name not in CRT_FUNCTIONS]
    unmarked = sorted(name for name, address in own if image.read(address, 4) != ENDBR64)
    checks.expect("cf-protection", bool(own) and not unmarked,
                  f"{len(own) - len(unmarked)} of {len(own)} global functions open with ENDBR64"
                  f" (not counted: {', '.join(sorted(CRT_FUNCTIONS))})"
                  + (f"; not: {', '.join(unmarked[:8])}{' ...' if len(unmarked) > 8 else ''}"
                     if unmarked else "")
                  + f" (property note: {property_note(binary)})")
    checks.finish(args.expect_missing)


if __name__ == "__main__":
    main()
