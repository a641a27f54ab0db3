#!/usr/bin/env python3
"""Two release builds of one commit, from two checkouts in folders of
different lengths, a day apart by the clock, must give the same bytes.

    reproducible.py --source REPO [--keep]

Clones the commit checked out in REPO twice into a temporary folder, runs
scripts/release in both at once (the second under faketime, one day
ahead), and compares every file of the two dist/ folders and the two Linux
programs byte for byte. Uncommitted changes in REPO are not part of it.
The clones are removed unless something differs or --keep is given.
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

LINUX_PROGRAM = Path("build/release/src/tavrendo-survey")
# The second checkout's folder is longer: a build path that leaks into a
# file changes its bytes, and maybe its length.
SECOND = "a-second-checkout-in-a-longer-folder/b"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="the repository whose HEAD is built")
    parser.add_argument("--keep", action="store_true", help="keep the two checkouts")
    return parser.parse_args()


def git(*args, cwd):
    return subprocess.run(["git", *args], cwd=cwd, capture_output=True, text=True,
                          check=True).stdout.strip()


def checkout(source, commit, folder):
    folder.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["git", "clone", "--quiet", "--shared", "--no-checkout", str(source), str(folder)],
                   check=True)
    git("checkout", "--quiet", "--detach", commit, cwd=folder)


# Given to one release as its option, to the other in the environment: the
# same page either way.
SITE_URL = "https://example.org/survey/"


def start_release(folder, clock, site_by_option):
    # Each build takes its time stamp from its own checkout, as a fresh
    # clone would.
    env = {k: v for k, v in os.environ.items() if k not in ("SOURCE_DATE_EPOCH", "SURVEY_SITE_URL")}
    log = open(folder.parent / f"{folder.name}-release.log", "w")
    command = [*clock, str(folder / "scripts" / "release")]
    if site_by_option:
        command += ["--site-url", SITE_URL]
    else:
        env["SURVEY_SITE_URL"] = SITE_URL
    return subprocess.Popen(command, cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT), log


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def first_difference(a, b):
    left, right = a.read_bytes(), b.read_bytes()
    for offset, (x, y) in enumerate(zip(left, right)):
        if x != y:
            return f"first at byte {offset} of {len(left)} / {len(right)}"
    return f"sizes {len(left)} and {len(right)}"


def web_zip_problems(dist):
    """What is wrong with the page's zip as released: it must hold one top
    folder named after it, with the page in it, whose link preview names
    the site's address."""
    problems = []
    for archive in dist.glob("survey-web-*.zip"):
        top = archive.stem
        with zipfile.ZipFile(archive) as z:
            names = z.namelist()
            outside = [n for n in names if not n.startswith(f"{top}/")]
            if outside:
                problems.append(f"{archive.name}: outside {top}/: {outside}")
            for page in ("index.html", "LiberationSansNarrow-LICENSE.txt"):
                if f"{top}/{page}" not in names:
                    problems.append(f"{archive.name}: no {top}/{page}")
            if f"{top}/index.html" in names:
                page = z.read(f"{top}/index.html").decode("utf-8")
                for tag in (f'<meta property="og:url" content="{SITE_URL}">',
                            f'<meta property="og:image" content="{SITE_URL}preview.png">'):
                    if tag not in page:
                        problems.append(f"{archive.name}: its page has no {tag}")
    return problems


def main():
    args = parse_arguments()
    source = Path(args.source).resolve()
    commit = git("rev-parse", "HEAD", cwd=source)
    if git("status", "--porcelain", "--untracked-files=no", cwd=source):
        print(f"note: {source} has uncommitted changes; this builds commit {commit[:12]} without them")
    if shutil.which("faketime") is None:
        sys.exit("faketime is missing (scripts/install-deps package)")

    work = Path(tempfile.mkdtemp(prefix="survey-twice-"))
    first, second = work / "a", work / SECOND
    for folder in (first, second):
        checkout(source, commit, folder)
    runs = [start_release(first, [], True), start_release(second, ["faketime", "-f", "+1d"], False)]
    failed = []
    for (process, log), folder in zip(runs, (first, second)):
        if process.wait() != 0:
            failed.append(folder)
        log.close()
    if failed:
        for folder in failed:
            text = (folder.parent / f"{folder.name}-release.log").read_text(errors="replace")
            print(f"FAIL scripts/release in {folder}:\n{text[-3000:]}")
        print(f"kept: {work}")
        return 1

    names = sorted(p.name for p in (first / "dist").iterdir())
    other = sorted(p.name for p in (second / "dist").iterdir())
    differ = []
    if names != other:
        print(f"FAIL the dist/ folders hold different files: {names} and {other}")
        differ.append("dist/")
    for relative in [Path("dist", n) for n in names if n in other] + [LINUX_PROGRAM]:
        a, b = first / relative, second / relative
        if a.read_bytes() == b.read_bytes():
            print(f"same {digest(a)}  {relative}")
        else:
            print(f"FAIL {relative} differs: {first_difference(a, b)}")
            differ.append(str(relative))
    for problem in web_zip_problems(first / "dist"):
        print(f"FAIL {problem}")
        differ.append(problem)
    if differ or args.keep:
        print(f"kept: {work}")
    else:
        shutil.rmtree(work)
    if differ:
        return 1
    print(f"{len(names) + 1} files identical from {first} and {second} (commit {commit[:12]})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
