"""Named pass/fail checks with one exit rule, shared by the ELF and PE
hardening checkers.

A hardened binary must pass every check. With --expect-missing, a binary
built without the hardening must fail exactly the named checks: that shows
each check can tell the difference, not only that it passes.
"""

import argparse
import sys


def parser(description, names):
    p = argparse.ArgumentParser(description=description)
    p.add_argument("binary")
    p.add_argument("--expect-missing", default="",
                   help=f"comma-separated checks that must fail: {', '.join(names)}")
    return p


class Checks:
    def __init__(self, names):
        self.names = names
        self.failed = []

    def expect(self, name, ok, what):
        if name not in self.names:
            raise ValueError(f"unknown check {name!r}")
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {what}")
        if not ok:
            self.failed.append(name)

    def finish(self, expect_missing):
        wanted = {n for n in expect_missing.split(",") if n}
        unknown = wanted - set(self.names)
        if unknown:
            sys.exit(f"--expect-missing names unknown checks: {', '.join(sorted(unknown))}")
        failed = set(self.failed)
        if failed == wanted:
            if wanted:
                print(f"as expected, only these failed: {', '.join(sorted(wanted))}")
            sys.exit(0)
        if wanted:
            print(f"expected to fail: {', '.join(sorted(wanted)) or 'none'}; "
                  f"failed: {', '.join(sorted(failed)) or 'none'}")
        sys.exit(1)
