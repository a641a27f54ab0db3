#!/usr/bin/env python3
"""The Debian package's control fields: the name, version and architecture
the README's install command uses, the section, and run-time dependencies
worked out by dpkg-shlibdeps plus the font package for the narrow face.

usage: control.py DEB VERSION
"""

import subprocess
import sys

# Found by dpkg-shlibdeps, but for the font package that the labels' face
# comes from.
EXPECTED_DEPENDENCIES = ("libc6", "libgtk-3-0", "libglib2.0-0", "libpango-1.0-0", "fonts-liberation")


def fields(deb):
    result = subprocess.run(["dpkg-deb", "--field", deb], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"dpkg-deb --field {deb}: {result.stderr.strip()}")
    found, key = {}, None
    for line in result.stdout.splitlines():
        if line.startswith(" ") and key:
            found[key] += "\n" + line
        else:
            key, _, value = line.partition(":")
            found[key] = value.strip()
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    deb, version = sys.argv[1], sys.argv[2]
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    control = fields(deb)
    depends = {d.strip().split(" ")[0] for d in control.get("Depends", "").split(",") if d.strip()}
    checks = [
        ("Package", control.get("Package") == "tavrendo-survey"),
        ("Version", control.get("Version") == version),
        ("Architecture", control.get("Architecture") == arch),
        ("Section", control.get("Section") == "games"),
        ("Maintainer", "<" in control.get("Maintainer", "") and "@" in control.get("Maintainer", "")),
        ("Description", "\n" in control.get("Description", "")),
    ] + [(f"Depends on {name}", name in depends) for name in EXPECTED_DEPENDENCIES]
    failures = 0
    for what, ok in checks:
        print(f"{'ok  ' if ok else 'FAIL'} {what}")
        failures += 0 if ok else 1
    if failures:
        print("\n".join(f"{k}: {v}" for k, v in control.items()))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
