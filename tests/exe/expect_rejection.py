#!/usr/bin/env python3
"""Runs the exe inspection on an exe that carries none of the program's
resources and expects exactly the rejections that belong to it.

    expect_rejection.py INSPECTOR EXE

A crash of the inspector, a wrong exit code or a missing or extra verdict
fails, so the rejection cannot pass for the wrong reason.
"""

import subprocess
import sys
from pathlib import Path

# The verdicts for a plain 32-bit console exe built by the same toolchain.
EXPECTED = [
    "ok   32-bit x86 (PE32, i386)",
    "FAIL GUI subsystem",
    "FAIL icon group MAINICON present",
    "FAIL manifest (RT_MANIFEST 1) present",
    "FAIL RCDATA TFORM1 equals unit1.lfm",
    "FAIL version information in Russian, Unicode only: [], []",
]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    inspector, exe = sys.argv[1:]
    result = subprocess.run([sys.executable, inspector, exe], capture_output=True, text=True,
                            check=False)
    print(result.stdout, end="")
    lines = result.stdout.splitlines()
    verdicts = [line for line in lines if line.startswith(("ok  ", "FAIL"))]
    problems = []
    if result.returncode != 1:
        problems.append(f"exit code {result.returncode}, expected 1; stderr: {result.stderr.strip()}")
    if verdicts[:len(EXPECTED)] != EXPECTED:
        problems.append(f"verdicts {verdicts[:len(EXPECTED)]}, expected {EXPECTED}")
    if len(verdicts) != len(EXPECTED) + 1 or not verdicts[-1].startswith("ok   imports system DLLs only"):
        problems.append(f"the last verdict should accept the imports: {verdicts[len(EXPECTED):]}")
    if not lines or lines[-1] != f"{Path(exe).name}: {Path(exe).stat().st_size} bytes, FAILED":
        problems.append(f"the summary line is {lines[-1:]!r}")
    for problem in problems:
        print(f"expect_rejection: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
