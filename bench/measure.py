#!/usr/bin/python3
"""Runs every measurement side by side and writes the results table.

Called by bench/run inside its own X server and D-Bus session; reads the
binaries from the two build folders it is given and writes raw numbers to
the results folder, then RESULTS.md and the latency plot.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import report

HERE = Path(__file__).resolve().parent


def run(cmd, env=None, timeout=600, check=True):
    # Files, not pipes: Wine's helper processes outlive the command and
    # would hold a pipe open.
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        done = subprocess.run(cmd, env=env, timeout=timeout, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=err)
        out.seek(0)
        err.seek(0)
        if check and done.returncode != 0:
            sys.stderr.write(err.read())
            raise RuntimeError(f"{cmd[0]} failed with {done.returncode}")
        return out.read()


def parse_pairs(line):
    return {k: (float(v) if re.fullmatch(r"-?[0-9.]+", v) else v)
            for k, v in (item.split("=", 1) for item in line.split() if "=" in item)}


def cpu_mhz():
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("cpu MHz"):
            return float(line.split(":")[1])
    return None


class Bench:
    def __init__(self, args):
        self.build = Path(args.build).resolve()
        self.mingw = Path(args.mingw).resolve() if args.mingw else None
        self.out = Path(args.results).resolve()
        self.out.mkdir(parents=True, exist_ok=True)
        self.runs = args.runs
        self.quick = args.quick
        self.watch = str(self.build / "bench" / "frame_watch")
        self.env = dict(os.environ)
        self.env.pop("NO_AT_BRIDGE", None)
        self.wine_env = None
        b = self.build
        self.programs = {
            "ours_gtk": [str(b / "src" / "tavrendo-survey")],
            "gtk3_peer": [str(b / "bench" / "gtk3_peer")],
            "xlib_floor": [str(b / "bench" / "xlib_peer")],
            "ours_gtk_no_icon": [str(b / "bench" / "survey_no_icon")],
        }
        if self.mingw and (self.mingw / "src" / "survey.exe").exists():
            m = self.mingw
            self.programs["ours_exe"] = ["wine", str(m / "src" / "survey.exe")]
            self.programs["win32_peer"] = ["wine", str(m / "bench" / "win32_peer.exe")]
            self.programs["ours_exe_no_icon"] = ["wine", str(m / "bench" / "survey_no_icon.exe")]

    # --- Wine ---
    def start_wine(self):
        if "ours_exe" not in self.programs:
            return
        prefix = self.mingw / "wineprefix"
        env = dict(self.env, WINEPREFIX=str(prefix), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        # A server left from an earlier run may serve another display.
        run(["wineserver", "-k"], env=env, check=False)
        run(["wineserver", "-w"], env=env, check=False)
        if not (prefix / "system.reg").exists():
            print("creating the Wine prefix (once)", flush=True)
            run(["wine", "wineboot", "-i"], env=env)
            run(["wineserver", "-w"], env=env)
        # No window manager here: unmanaged windows close at once; the
        # narrow face replaces Arial Narrow for both exes alike.
        reg = self.out / "bench.reg"
        reg.write_text("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"
                       "\"Managed\"=\"N\"\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n"
                       "\"Arial Narrow\"=\"Liberation Sans Narrow\"\n")
        run(["wineserver", "-p"], env=env)
        run(["wine", "regedit", "/S", str(reg)], env=env)
        self.wine_env = env

    def stop_wine(self):
        if self.wine_env:
            run(["wineserver", "-k"], env=self.wine_env, check=False)

    def env_for(self, name, extra=None):
        env = dict(self.wine_env if name.startswith(("ours_exe", "win32")) else self.env)
        env.update(extra or {})
        return env

    # --- one start ---
    def start_once(self, name, extra_env=None, idle=0, log="/dev/null", pointer=None):
        cmd = [self.watch, "--log", log]
        if name == "xlib_floor":
            cmd.append("--question-only")
        if idle:
            cmd += ["--idle", str(idle)]
        if pointer:
            cmd += ["--pointer", pointer]
        out = run(cmd + ["--"] + self.programs[name], env=self.env_for(name, extra_env),
                  timeout=60 + idle, check=False)
        values = parse_pairs(out.strip().splitlines()[-1] if out.strip() else "error=none")
        if "first_frame_ms" not in values:
            raise RuntimeError(f"{name}: no first frame ({out.strip()})")
        return values

    def startup(self):
        """Start-up, alternating: each round runs every program once, and
        the order flips every other round so that neither side always goes
        first."""
        groups = {
            "plain": ["ours_gtk", "gtk3_peer", "xlib_floor", "ours_gtk_no_icon"],
            "no_at_bridge": ["ours_gtk", "gtk3_peer"],
            "wine": ["ours_exe", "win32_peer", "ours_exe_no_icon"],
        }
        groups = {g: [n for n in names if n in self.programs] for g, names in groups.items()}
        results = {g: {n: [] for n in names} for g, names in groups.items()}
        extra = {"no_at_bridge": {"NO_AT_BRIDGE": "1"}}
        # Warm-up: the first GTK client on a new X server probes visuals,
        # Wine starts its desktop process; neither is counted.
        for g, names in groups.items():
            for n in names:
                for _ in range(2):
                    self.start_once(n, extra.get(g))
        for r in range(self.runs):
            for g, names in groups.items():
                order = names if r % 2 == 0 else list(reversed(names))
                # The first Wine start after the GTK ones takes about twice
                # as long (the server and the desktop process wake up), and
                # the flipping order would always give it to one of ours:
                # each group opens with a start that is not counted.
                self.start_once(names[0], extra.get(g))
                for n in order:
                    results[g][n].append(self.start_once(n, extra.get(g)))
            print(f"  start-up round {r + 1}/{self.runs}", flush=True)
        return results

    def idle(self, seconds):
        """Each program left alone, with the pointer away from its window and
        with the pointer resting on it: a program may keep working while the
        pointer is over it."""
        results = {}
        for pointer in report.POINTER_CASES:
            results[pointer] = {}
            for n in self.programs:
                if n.endswith("no_icon"):
                    continue
                values = self.start_once(n, idle=seconds, pointer=pointer)
                if values.get("pointer_over_window") != (1 if pointer == "inside" else 0):
                    raise RuntimeError(f"{n}: the pointer did not rest {pointer} the window")
                results[pointer][n] = values
        return results

    def ld_statistics(self):
        stats = {}
        for n in ("ours_gtk", "gtk3_peer", "xlib_floor"):
            log = self.out / f"ld_{n}.log"
            log.unlink(missing_ok=True)
            self.start_once(n, {"LD_DEBUG": "statistics"}, log=str(log))
            text = log.read_text(errors="replace")
            get = lambda key: int(re.search(key + r":\s+([0-9]+)", text).group(1))
            stats[n] = {"cycles": get("total startup time in dynamic loader"),
                        "relocations": get("number of relocations"),
                        "relative": get("number of relative relocations")}
            maps = run(["ldd", self.programs[n][0]], check=False)
            stats[n]["objects"] = len([l for l in maps.splitlines() if "=>" in l or "ld-linux" in l])
        return stats

    def startup_parts(self, rounds):
        tool = str(self.build / "bench" / "startup_parts")
        return [parse_pairs(run([tool], env=self.env).strip()) for _ in range(rounds)]

    def profile(self, rounds):
        """Where a start's on-CPU time goes, by library, from cpu-clock
        samples of several starts."""
        if shutil.which("perf") is None:
            return None
        shares = {}
        for n in ("ours_gtk", "gtk3_peer"):
            data = self.out / f"perf_{n}.data"
            cmd = ["perf", "record", "-q", "-e", "cpu-clock", "-F", "20000", "-o", str(data), "--",
                   self.watch]
            samples = {}
            for _ in range(rounds):
                run(cmd + ["--"] + self.programs[n], env=self.env, check=False)
                comm = os.path.basename(self.programs[n][0])[:15]
                text = run(["perf", "report", "-i", str(data), "--stdio", "--no-children", "-q",
                            "--comm", comm, "--sort", "dso,sym", "-F", "sample,dso,sym"],
                           env=self.env, check=False)
                for line in text.splitlines():
                    parts = line.split(None, 2)
                    if len(parts) < 3 or not parts[0].isdigit():
                        continue
                    key = (parts[1], parts[2])
                    samples[key] = samples.get(key, 0) + int(parts[0])
            shares[n] = report.categorise(samples, rounds, 20000)
        return shares

    def sizes(self):
        sizes = {}
        for n, cmd in self.programs.items():
            if n.endswith("no_icon"):
                continue
            path = Path(cmd[-1])
            stripped = self.out / (path.name + ".stripped")
            strip = "i686-w64-mingw32-strip" if path.suffix == ".exe" else "strip"
            run([strip, "-o", str(stripped), str(path)])
            sizes[n] = stripped.stat().st_size
            stripped.unlink()
        return sizes

    def wine_requests(self):
        """Requests each exe makes to the Wine server in one start, counted
        from the server's own trace (a separate start: tracing slows it)."""
        if not self.wine_env:
            return None
        env = self.wine_env
        run(["wineserver", "-k"], env=env, check=False)
        run(["wineserver", "-w"], env=env, check=False)
        trace = self.out / "wineserver.trace"
        with open(trace, "w") as sink:
            server = subprocess.Popen(["wineserver", "-d2", "-f", "-p"], env=env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=sink)
        counts = {}
        try:
            time.sleep(0.5)
            for n in ("ours_exe", "win32_peer", "ours_exe", "win32_peer"):
                start = trace.stat().st_size
                self.start_once(n)
                time.sleep(0.3)
                with open(trace, "rb") as f:
                    f.seek(start)
                    text = f.read().decode("utf-8", "replace")
                tally = {}
                for m in re.finditer(r"^[0-9a-f]{4}: ([a-z_]+)\(", text, re.M):
                    tally[m.group(1)] = tally.get(m.group(1), 0) + 1
                counts[n] = tally  # the second, warm start of each is kept
        finally:
            run(["wineserver", "-k"], env=env, check=False)
            server.wait(timeout=30)
            trace.unlink(missing_ok=True)
            run(["wineserver", "-p"], env=env)
        return counts

    def jump_latency(self):
        fine = 2000 if self.quick else 10000
        coarse = 300 if self.quick else 1000
        results = {}
        native = str(self.build / "bench" / "jump_latency")
        cases = [("linux_fine", [native, "--tick", "fine", "--placements", str(fine)], self.env),
                 ("linux_coarse", [native, "--tick", "coarse", "--placements", str(coarse)], self.env)]
        exe = self.mingw / "bench" / "jump_latency.exe" if self.mingw else None
        if exe and exe.exists() and self.wine_env:
            cases += [("wine_fine", ["wine", str(exe), "--tick", "fine", "--placements", str(fine)],
                       self.wine_env),
                      ("wine_coarse", ["wine", str(exe), "--tick", "coarse", "--placements",
                                       str(coarse)], self.wine_env)]
        for name, cmd, env in cases:
            samples = self.out / f"jump_{name}.txt"
            out = run(cmd + ["--samples", str(samples)], env=env)
            values = parse_pairs(out.strip().splitlines()[-1])
            values["samples"] = [float(x) for x in samples.read_text().split()]
            results[name] = values
            print(f"  jump latency {name}: p99 {values['p99_ms']:.3f} ms", flush=True)
        return results

    def jump_end_to_end(self, rounds):
        results = {}
        tool = str(self.build / "bench" / "jump_e2e")
        for name in ("ours_gtk", "ours_exe"):
            if name not in self.programs:
                continue
            samples = self.out / f"e2e_{name}.txt"
            out = run([tool, str(rounds), str(samples), "--"] + self.programs[name],
                      env=self.env_for(name), timeout=600, check=False)
            values = parse_pairs(out.strip().splitlines()[-1]) if out.strip() else {}
            values["samples"] = ([float(x) for x in samples.read_text().split()]
                                 if samples.exists() else [])
            results[name] = values
        return results

    def reader(self):
        out = self.out / "reader.json"
        run([str(self.build / "bench" / "reader_bench"), "--benchmark_format=console",
             f"--benchmark_out={out}", "--benchmark_out_format=json",
             "--benchmark_min_time=0.1" if self.quick else "--benchmark_min_time=0.5"])
        return json.loads(out.read_text())


def commit():
    top = HERE.parent
    head = run(["git", "-C", str(top), "rev-parse", "--short", "HEAD"], check=False).strip()
    dirty = run(["git", "-C", str(top), "status", "--porcelain", "--untracked-files=no"],
                check=False).strip()
    return head + (" with uncommitted changes" if dirty else "") if head else "unknown"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--mingw")
    parser.add_argument("--results", required=True)
    parser.add_argument("--markdown", required=True)
    parser.add_argument("--plot", required=True)
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--idle", type=float, default=10)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--idle-only", action="store_true",
                        help="measure only the idle cost and rewrite only its rows")
    args = parser.parse_args()

    bench = Bench(args)
    data = {"runs": args.runs, "started": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
            "commit": commit()}
    bench.start_wine()
    if args.idle_only:
        try:
            # Warm: in a full run the start-ups come first.
            for n in bench.programs:
                bench.start_once(n)
            print("idle cost", flush=True)
            data["idle"] = bench.idle(args.idle)
            data["idle_seconds"] = args.idle
        finally:
            bench.stop_wine()
        (bench.out / "idle.json").write_text(json.dumps(data, indent=1))
        report.update_idle(data, Path(args.markdown))
        return
    try:
        print("start-up (alternating)", flush=True)
        data["startup"] = bench.startup()
        print("idle cost and memory", flush=True)
        data["idle"] = bench.idle(args.idle)
        data["idle_seconds"] = args.idle
        print("dynamic linking and profile", flush=True)
        data["ld"] = bench.ld_statistics()
        data["profile"] = bench.profile(3 if args.quick else 8)
        data["parts"] = bench.startup_parts(3 if args.quick else 11)
        data["tsc_mhz"] = cpu_mhz()
        data["sizes"] = bench.sizes()
        data["wine_requests"] = bench.wine_requests()
        print("jump latency in the handler", flush=True)
        data["jump"] = bench.jump_latency()
        print("jump latency end to end", flush=True)
        data["e2e"] = bench.jump_end_to_end(10 if args.quick else 40)
        print("description reader", flush=True)
        data["reader"] = bench.reader()
    finally:
        bench.stop_wine()
    (bench.out / "data.json").write_text(json.dumps(data, indent=1))
    report.write(data, Path(args.markdown), Path(args.plot))


if __name__ == "__main__":
    main()
