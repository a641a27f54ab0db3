"""Turns the raw measurements into the results table, RESULTS.md and the
latency plot."""

import random
import statistics
from pathlib import Path

import plot_latency

NAMES = {
    "ours_gtk": "ours, GTK3",
    "gtk3_peer": "bare GTK3",
    "xlib_floor": "Xlib floor",
    "ours_exe": "ours, exe (Wine)",
    "win32_peer": "bare Win32 (Wine)",
    "ours_gtk_no_icon": "ours, GTK3, built without its icon",
    "ours_exe_no_icon": "ours, exe built without its icon",
}

# Library -> where a start's time goes.
CATEGORIES = [
    ("dynamic linking", ("ld-linux",)),
    ("kernel: exec, page faults, system calls", ("[kernel",)),
    ("accessibility bridge", ("libatk-bridge", "libatspi", "libdbus", "libatk-1")),
    ("fonts: fontconfig, FreeType, HarfBuzz, Pango",
     ("libfontconfig", "libfreetype", "libharfbuzz", "libpango", "libfribidi", "libthai",
      "libgraphite", "libexpat")),
    ("drawing: cairo, pixman, images", ("libcairo", "libpixman", "libpng", "libgdk_pixbuf",
                                        "librsvg", "libjpeg", "libtiff")),
    ("GLib, GObject, GIO", ("libglib", "libgobject", "libgio", "libgmodule", "libffi", "libpcre",
                            "libmount", "libblkid", "libselinux")),
    ("X client libraries", ("libX", "libxcb", "libxkb", "libepoxy", "libwayland")),
    ("C and C++ runtime", ("libc.so", "libc-", "libm.so", "libstdc++", "libgcc", "libz.so")),
    ("our program, with the C++ runtime linked into it", ("tavrendo-survey", "survey")),
]



# Where the pointer rests while a program idles, as the table names it.
POINTER_CASES = {
    "outside": "pointer outside the window",
    "inside": "pointer resting inside it",
}

IDLE_NOTE = ("With the pointer resting over its window, the exe wakes under Wine and the bare Win32 "
             "peer does not. The exe asks to be told when the pointer leaves (`TrackMouseEvent`), "
             "because the layer needs that fact. Wine has no event for it: while a leave is asked "
             "for, it looks at the pointer on a timer (the mouse hover time, 400 ms), about ten "
             "wake-ups each time. The peer asks for nothing. With the pointer elsewhere no leave is "
             "asked for, and every program sleeps.")

IDLE_AGAIN = "The rows after idling are from a later run"

# The rows that come from the idle starts, in the table's order.
IDLE_ROWS = ("| peak RSS after idling", "| steady RSS after idling", "| idle ")


def pair_cells(present, get, fmt, goal_text=""):
    """One row's cells: ours and the peer with their ratio, for GTK3 and for
    Wine, then the Xlib floor and the goal."""
    row = []
    for ours, peer in (("ours_gtk", "gtk3_peer"), ("ours_exe", "win32_peer")):
        if ours in present:
            a, b = get(ours), get(peer)
            row += [fmt(a), fmt(b), f"{a / b:.3f}" if b else "n/a"]
        else:
            row += ["n/a", "n/a", ""]
    row.append(fmt(get("xlib_floor")))
    row.append(goal_text)
    return row


def idle_rows(data):
    """The rows from the idle starts: memory with the pointer away, then
    CPU time and wake-ups for each place of the pointer."""
    secs = data["idle_seconds"]
    away = data["idle"]["outside"]
    rows = [["peak RSS after idling (VmHWM)"] + pair_cells(away, lambda n: away[n]["hwm_kib"], mib),
            ["steady RSS after idling (VmRSS)"] + pair_cells(away, lambda n: away[n]["rss_kib"], mib)]
    for case, words in POINTER_CASES.items():
        idle = data["idle"][case]
        rows.append([f"idle CPU time over {secs:g} s, {words}"]
                    + pair_cells(idle, lambda n: idle[n]["idle_cpu_ms"], lambda v: f"{v:.0f} ms"))
        rows.append([f"idle wake-ups, main thread, {secs:g} s, {words}"]
                    + pair_cells(idle, lambda n: idle[n]["idle_main_wakeups"], lambda v: f"{v:.0f}",
                                 "zero"))
        rows.append([f"idle wake-ups, all threads, {secs:g} s, {words}"]
                    + pair_cells(idle, lambda n: idle[n]["idle_all_wakeups"], lambda v: f"{v:.0f}"))
    # Ratios of zero over zero say nothing.
    for row in rows:
        for i in (3, 6):
            if row[i] == "n/a" or row[i] == "":
                continue
            row[i] = "—" if row[i - 2] in ("0", "0 ms") and row[i - 1] in ("0", "0 ms") else row[i]
    return rows


def update_idle(data, markdown: Path):
    """Puts the idle rows of a run that measured only those into the table
    of the last full run, and says where they come from."""
    lines = markdown.read_text().splitlines()
    rows = table(["measure"] + [""] * 8, idle_rows(data)).splitlines()[2:]
    first = next(i for i, line in enumerate(lines) if line.startswith(IDLE_ROWS))
    # The old rows and notes go; the new rows take the old rows' place.
    old = IDLE_ROWS + (IDLE_NOTE[:40], IDLE_AGAIN)
    lines = lines[:first] + rows + [line for line in lines[first:] if not line.startswith(old)]
    end = first + len(rows)
    while lines[end].startswith("| "):
        end += 1
    while end + 1 < len(lines) and lines[end] == "" and lines[end + 1] == "":
        del lines[end]
    lines[end:end] = ["", IDLE_NOTE, "",
                      f"{IDLE_AGAIN}: {data['started']}, `bench/run --idle` on commit "
                      f"{data['commit']}. The other rows are from the run named at the top."]
    # The method, as it is now, closes the file.
    method = (Path(__file__).parent / "METHOD.md").read_text()
    lines = lines[:lines.index(method.splitlines()[0])]
    markdown.write_text("\n".join(lines) + "\n" + method)
    print("\n".join(rows))


def kept_web_section(markdown):
    """The "Web page" section bench/web/run wrote, which this run does not measure."""
    if not markdown.exists():
        return ""
    old = markdown.read_text()
    start = old.find("\n## Web page\n")
    if start < 0:
        return ""
    end = old.find("\n## ", start + 1)
    return old[start + 1:end + 1 if end >= 0 else len(old)]

def categorise(samples, rounds, frequency):
    """samples: {(dso, symbol): count} -> {category: ms per start}."""
    out = {}
    for (dso, _symbol), count in samples.items():
        category = "other"
        if dso.startswith("libgtk") or dso.startswith("libgdk-3"):
            # The theme's share is measured by startup_parts: these libraries
            # are stripped, so their CSS code cannot be told apart here.
            category = "GTK and GDK, with their CSS theme engine"
        else:
            for name, prefixes in CATEGORIES:
                if any(dso.startswith(p) for p in prefixes):
                    category = name
                    break
        out[category] = out.get(category, 0) + count * 1000.0 / frequency / rounds
    return out


def quantile(values, q):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    index = min(len(ordered) - 1, max(0, int(round(q * (len(ordered) - 1)))))
    return ordered[index]


def ratio_interval(ours, peer, draws=2000):
    """90 % bootstrap interval of the ratio of medians."""
    rng = random.Random(7)
    ratios = []
    for _ in range(draws):
        a = [rng.choice(ours) for _ in ours]
        b = [rng.choice(peer) for _ in peer]
        ratios.append(statistics.median(a) / statistics.median(b))
    return quantile(ratios, 0.05), quantile(ratios, 0.95)


def frame_times(runs):
    return [r["first_frame_ms"] for r in runs]


def cell(values, unit="ms", digits=1):
    if not values:
        return "n/a"
    return (f"{statistics.median(values):.{digits}f} {unit} "
            f"({quantile(values, 0.25):.{digits}f}–{quantile(values, 0.75):.{digits}f})")


def goal(ok):
    return "met" if ok else "**missed**"


def startup_rows(data):
    rows = []
    startup = data["startup"]
    pairs = [("plain", "ours_gtk", "gtk3_peer", "first_frame_ms", True),
             ("plain", "ours_gtk", "gtk3_peer", "frame_cpu_ms", False),
             ("plain", "ours_gtk_no_icon", "gtk3_peer", "first_frame_ms", False),
             ("no_at_bridge", "ours_gtk", "gtk3_peer", "first_frame_ms", False),
             ("wine", "ours_exe", "win32_peer", "first_frame_ms", True),
             ("wine", "ours_exe", "win32_peer", "frame_cpu_ms", False),
             ("wine", "ours_exe_no_icon", "win32_peer", "first_frame_ms", False)]
    for group, ours, peer, key, with_goal in pairs:
        if ours not in startup.get(group, {}):
            continue
        a = [r[key] for r in startup[group][ours]]
        b = [r[key] for r in startup[group][peer]]
        ratio = statistics.median(a) / statistics.median(b)
        low, high = ratio_interval(a, b)
        label = {"plain": "exec to first frame", "no_at_bridge": "exec to first frame, NO_AT_BRIDGE=1",
                 "wine": "exec to first frame, warm wineserver"}[group]
        if key == "frame_cpu_ms":
            label = "on-CPU time of the process, exec to first frame" + (
                ", Wine" if group == "wine" else "")
        floor = startup["plain"].get("xlib_floor")
        floor_cell = cell([r[key] for r in floor]) if floor and group == "plain" else ""
        rows.append((label, NAMES[ours], cell(a), NAMES[peer], cell(b),
                     f"{ratio:.3f} ({low:.3f}–{high:.3f})",
                     floor_cell, f"≤ 1.05: {goal(ratio <= 1.05)}" if with_goal else ""))
    return rows


def wine_request_rows(counts):
    if not counts or "ours_exe" not in counts:
        return []
    ours, peer = counts["ours_exe"], counts["win32_peer"]
    rows = [("**all requests**", sum(ours.values()), sum(peer.values()),
             f"{sum(ours.values()) - sum(peer.values()):+d}")]
    names = sorted(set(ours) | set(peer), key=lambda k: -(ours.get(k, 0) - peer.get(k, 0)))
    for name in names[:8]:
        diff = ours.get(name, 0) - peer.get(name, 0)
        if diff > 0:
            rows.append((f"`{name}`", ours.get(name, 0), peer.get(name, 0), f"{diff:+d}"))
    return rows


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def jump_rows(jump):
    labels = {
        "linux_fine": "Linux, our 1 ms tick counter",
        "linux_coarse": "Linux, emulated 15.625 ms step counter",
        "wine_fine": "Wine, our 1 ms tick counter",
        "wine_coarse": "Wine, plain ::GetTickCount",
    }
    rows = []
    for key, label in labels.items():
        if key not in jump:
            continue
        j = jump[key]
        fine = key.endswith("fine")
        verdict = (f"p99 {goal(j['p99_ms'] <= 6)}, max {goal(j['max_ms'] <= 16.7)}" if fine
                   else "comparison only")
        step = j.get("tick_step_ms")
        rows.append((label, f"{step:g} ms" if step is not None else "n/a", int(j["placements"]),
                     f"{j['median_ms']:.3f}", f"{j['p99_ms']:.3f}",
                     f"{j['max_ms']:.3f}", f"{j['mean_ms']:.3f}", verdict))
    return rows, labels


def reader_rows(reader):
    rows = []
    real = None
    for b in reader["benchmarks"]:
        name = b["name"]
        if b.get("run_type") == "aggregate" or name.endswith("_BigO") or name.endswith("_RMS"):
            continue
        unit = {"us": 1e-3, "ms": 1.0, "ns": 1e-6, "s": 1e3}[b["time_unit"]]
        ms = b["real_time"] * unit
        if name == "BM_RealDescription":
            real = ms
            continue
        n = int(name.split("/")[1])
        rows.append((f"{n:,}", f"{ms:.2f} ms", f"{ms * 1000 / n:.2f} µs"))
    return real, rows


def write(data, markdown: Path, plot: Path):
    startup = data["startup"]
    idle = data["idle"]["outside"]
    sizes = data["sizes"]
    have_wine = "ours_exe" in idle

    # The one table with the ratios.
    head = ["measure", "ours GTK3", "bare GTK3", "ratio", "ours exe (Wine)", "bare Win32 (Wine)",
            "ratio", "Xlib floor", "goal"]
    main = []

    def both(get, fmt, goal_text=""):
        return pair_cells(idle, get, fmt, goal_text)

    def startup_of(name, group="plain"):
        g = "wine" if name in ("ours_exe", "win32_peer") else group
        return statistics.median(frame_times(startup[g][name]))

    main.append(["start-up, median ms"] + both(startup_of, lambda v: f"{v:.1f}",
                                                "within 5 % of each peer"))

    def cpu_of(name):
        g = "wine" if name in ("ours_exe", "win32_peer") else "plain"
        return statistics.median(r["frame_cpu_ms"] for r in startup[g][name])

    main.append(["on-CPU to first frame, median ms"] + both(cpu_of, lambda v: f"{v:.1f}"))
    if "ours_gtk_no_icon" in startup["plain"]:
        row = ["start-up, ours built without its icon"]
        a = startup_of("ours_gtk_no_icon")
        row += [f"{a:.1f}", f"{startup_of('gtk3_peer'):.1f}", f"{a / startup_of('gtk3_peer'):.3f}"]
        if "ours_exe_no_icon" in startup.get("wine", {}):
            w = statistics.median(frame_times(startup["wine"]["ours_exe_no_icon"]))
            row += [f"{w:.1f}", f"{startup_of('win32_peer'):.1f}", f"{w / startup_of('win32_peer'):.3f}"]
        else:
            row += ["", "", ""]
        main.append(row + ["", ""])
    if "no_at_bridge" in startup:
        a = statistics.median(frame_times(startup["no_at_bridge"]["ours_gtk"]))
        b = statistics.median(frame_times(startup["no_at_bridge"]["gtk3_peer"]))
        main.append(["start-up, NO_AT_BRIDGE=1", f"{a:.1f}", f"{b:.1f}", f"{a / b:.3f}", "", "", "",
                     "", ""])

    def peak(name):
        g = "wine" if name in ("ours_exe", "win32_peer") else "plain"
        return statistics.median(r["frame_hwm_kib"] for r in startup[g][name])

    main.append(["peak RSS at first frame (VmHWM, median)"] + both(peak, mib))
    main += idle_rows(data)
    main.append(["binary, stripped"] + both(lambda n: sizes[n], lambda v: f"{v / 1024:.0f} KiB",
                                            "exe well under 1 MiB"))

    jump, labels = jump_rows(data["jump"])
    real, reader = reader_rows(data["reader"])

    e2e_rows = []
    for name, e in data.get("e2e", {}).items():
        s = e.get("samples", [])
        if s:
            e2e_rows.append((NAMES[name], len(s), f"{statistics.median(s):.2f}",
                             f"{quantile(s, 0.99):.2f}", f"{max(s):.2f}", int(e.get("misses", 0)),
                             int(e.get("restarts", 0))))
        else:
            e2e_rows.append((NAMES[name], 0, "n/a", "n/a", "n/a", int(e.get("misses", 0)),
                             int(e.get("restarts", 0))))

    ld = data["ld"]
    profile = data.get("profile") or {}

    text = []
    add = text.append
    add("# Measured speed\n")
    add(f"Run of {data['started']} on commit {data.get('commit', 'unknown')}, {data['runs']} "
        "alternating starts per program. "
        "Regenerate with `bench/run` (it rewrites this file and the plot).\n")
    add("## The table\n")
    add("Medians; in brackets the interquartile range. Ratio = ours / bare peer.\n")
    add(table(head, main) + "\n")
    add(IDLE_NOTE + "\n")
    add("Start-up with spread and a 90 % bootstrap interval of the ratio of medians:\n")
    add(table(["case", "ours", "median (IQR)", "peer", "median (IQR)", "ratio (90 % interval)",
               "Xlib floor", "goal"], startup_rows(data)) + "\n")
    add("### Jump latency: time in the pointer-enter handler (in process, in-memory back end)\n")
    add(table(["tick source", "observed step", "placements", "median ms", "p99 ms", "max ms", "mean ms",
               "goal"],
              jump) + "\n")
    add("![jump latency distribution](jump_latency.png)\n")
    add("### Jump latency end to end: pointer motion onto \"Нет\" (XTest) to the first frame that "
        "shows it at its new place\n")
    add(table(["program", "jumps", "median ms", "p99 ms", "max ms", "misses", "restarts"], e2e_rows)
        + "\n")
    add("With 40 jumps the 99th percentile is the slowest one. A restart happens when a jump leaves "
        "the button almost wholly under \"Да\", out of the pointer's reach.\n")
    add("### Description reader: parse and apply\n")
    if real is not None:
        add(f"The real description (6 controls): **{real * 1000:.1f} µs** per read.\n")
    add(table(["controls", "time per read", "per control"], reader) + "\n")

    add("### Where start-up time goes (GTK3)\n")
    rows_ld = []
    for n in ("ours_gtk", "gtk3_peer", "xlib_floor"):
        if n in ld:
            rows_ld.append(((NAMES[n], ld[n]["objects"], f"{ld[n]['cycles'] / 1e6:.1f} M",
                             ld[n]["relocations"], ld[n]["relative"]), ld[n]["cycles"]))
    parts = data.get("parts") or []
    if parts:
        phases = [("before_main", "exec to main: kernel exec, loading and linking ~70 libraries, "
                                  "their constructors"),
                  ("gtk_init", "gtk_init: display connection, GDK, the accessibility bridge"),
                  ("theme", "theme: settings and the Adwaita style sheets (first style provider)"),
                  ("fonts", "fonts: first layout in Arial Narrow 64 px (fontconfig, face, shaping)"),
                  ("widgets", "window and six controls"),
                  ("show_and_draw", "show, realize, map and the first draw")]
        rows = []
        for key, label in phases:
            wall = [p[f"{key}_ms"] for p in parts if f"{key}_ms" in p]
            cpu = [p[f"{key}_cpu_ms"] for p in parts if f"{key}_cpu_ms" in p]
            if wall:
                rows.append((label, f"{statistics.median(wall):.1f}", f"{statistics.median(cpu):.1f}"))
        total = sum(statistics.median([p[f"{k}_ms"] for p in parts]) for k, _ in phases)
        rows.append(("**sum of medians**", f"{total:.1f}", ""))
        add(f"A bare GTK3 start of the same window, timed phase by phase inside the process "
            f"(`startup_parts`, median of {len(parts)}); every GTK program, ours and the peer, pays "
            "these:\n")
        add(table(["phase", "wall ms", "CPU ms"], rows) + "\n")
    mhz = data.get("tsc_mhz")
    add("Dynamic linking, from `LD_DEBUG=statistics` (cycles of the time-stamp counter"
        + (f", in ms at the {mhz:.0f} MHz the CPU reports" if mhz else "") + "):\n")
    rows = [r + ((f"{cycles / (mhz * 1e3):.2f}",) if mhz else ()) for r, cycles in rows_ld]
    add(table(["program", "shared objects", "loader cycles", "symbol relocations",
               "relative relocations"] + (["loader ms"] if mhz else []), rows) + "\n")
    if profile:
        cats = sorted({c for p in profile.values() for c in p},
                      key=lambda c: -profile.get("ours_gtk", {}).get(c, 0))
        rows = [(c, f"{profile.get('ours_gtk', {}).get(c, 0):.1f}",
                 f"{profile.get('gtk3_peer', {}).get(c, 0):.1f}") for c in cats]
        rows.append(("**on-CPU total**", f"{sum(profile.get('ours_gtk', {}).values()):.1f}",
                     f"{sum(profile.get('gtk3_peer', {}).values()):.1f}"))
        add("On-CPU time of the program per start, exec to first frame, from `perf record -e "
            "cpu-clock` samples of several starts, by library (ms per start). The rest of the "
            "wall time is spent waiting on the X server and in the kernel's exec path:\n")
        add(table(["where", NAMES["ours_gtk"], NAMES["gtk3_peer"]], rows) + "\n")
    requests = wine_request_rows(data.get("wine_requests"))
    if requests:
        add("### Where start-up time goes (Wine)\n")
        add("Requests to the Wine server in one warm start, counted from the server's trace; each "
            "is a round trip to another process. The request types where ours makes more:\n")
        add(table(["request", NAMES["ours_exe"], NAMES["win32_peer"], "difference"], requests) + "\n")
    if real is not None:
        add(f"The description reader's share: {real * 1000:.0f} µs of "
            f"{startup_of('ours_gtk'):.0f} ms.\n")

    markdown.write_text("\n".join(text) + "\n" + kept_web_section(markdown) +
                        (Path(__file__).parent / "METHOD.md").read_text())
    series = [(labels[k], data["jump"][k]["samples"]) for k in labels if k in data["jump"]]
    for name, e in data.get("e2e", {}).items():
        if e.get("samples"):
            series.append((f"end to end, {NAMES[name]}", e["samples"]))
    plot_latency.draw(series, plot, "Jump latency: cumulative share of jumps done within a time")
    print("\n".join(text[:6]))
