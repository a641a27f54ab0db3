"""Sorts what a traced run touched into named classes, and fails on anything
that no class allows: the program's own code is to write nothing, talk to
nothing but the display and the session's buses, start nothing and read no
configuration of its own."""

import re
from collections import defaultdict
from pathlib import Path

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
OPENS = {"open", "openat", "openat2", "creat"}
LOOKUPS = {"access", "faccessat", "faccessat2", "stat", "lstat", "newfstatat", "statx", "statfs",
           "readlink", "readlinkat", "getcwd", "chdir"}
CHANGES = {"mkdir", "mkdirat", "rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir",
           "link", "linkat", "symlink", "symlinkat", "chmod", "fchmodat", "chown", "fchownat",
           "lchown", "truncate", "utimensat", "utime", "utimes", "mknod", "mknodat", "inotify_add_watch"}
NEW_PROCESS = {"fork", "vfork", "clone", "clone3"}
SERVER = {"bind", "listen", "accept", "accept4"}


def _bus_path(address):
    """The socket path of a D-Bus address (unix:path=... or unix:abstract=...)."""
    match = re.search(r"unix:(?:path|abstract)=([^,;]+)", address or "")
    return match.group(1) if match else None


class Audit:
    def __init__(self, executable, pid, display, env):
        self.executable = executable
        self.pid = pid
        home = re.escape(env.get("HOME", "/nonexistent"))
        runtime = re.escape(env.get("XDG_RUNTIME_DIR", "/nonexistent"))
        exe_parts = Path(executable).parts
        own_dirs = "|".join(re.escape(str(Path(*exe_parts[:i]))) for i in range(2, len(exe_parts)))
        # What the toolkit, the C library and the font machinery read on
        # their own, for every GTK program alike.
        self.read_classes = [
            ("its own executable", rf"^(?:{re.escape(executable)}|/proc/(?:self|\d+)/exe)$"),
            ("the folders above its executable (path resolution)", rf"^(?:{own_dirs})/?$"),
            ("shared libraries and their loader", r"^/(?:usr/)?lib(?:64)?(?:/|$)|^/etc/ld\.so\.|^/usr/local/lib/"),
            ("locale data", r"^/usr/(?:share|lib)/locale/|^/usr/share/X11/locale"),
            ("fonts and fontconfig", rf"^/etc/fonts(?:/|$)|^/usr/(?:local/)?share/font|^/var/cache/fontconfig"
                                      rf"|^{home}/\.(?:fonts|fontconfig|local/share/fonts|config/fontconfig"
                                      rf"|cache/fontconfig)"),
            ("GTK, GLib and X settings of the session", rf"^/etc/(?:gtk-3\.0|xdg|drirc|selinux)(?:/|$)"
                                                          rf"|^/usr/share/|^{home}/\.(?:config/gtk-3\.0|Xdefaults"
                                                          rf"|Xresources|Xauthority|XCompose|drirc|local/share/"
                                                          rf"|icons|themes|config/dconf|cache/)"
                                                          rf"|^{runtime}/(?:dconf|at-spi)|^/selinux$|^/\.flatpak-info$"),
            ("the kernel's view of the process and system", r"^/(?:proc|sys|dev)(?:/|$)"),
            ("calls on an open file (no path)", r"^$"),
        ]
        self.write_classes = [
            ("fontconfig's cache", rf"^{home}/\.cache/fontconfig"),
            ("Mesa's shader cache", rf"^{home}/\.cache/mesa_shader_cache"),
            ("dconf's user database", rf"^{runtime}/dconf/|^{home}/\.config/dconf/"),
            ("the null device", r"^/dev/null$"),
        ]
        number = display.lstrip(":").split(".")[0]
        buses = {p for p in (_bus_path(env.get("DBUS_SESSION_BUS_ADDRESS")),
                             _bus_path(env.get("AT_SPI_BUS_ADDRESS"))) if p}
        self.socket_classes = [
            ("the X display", rf"^@?/tmp/\.X11-unix/X{number}$"),
            ("the D-Bus session bus", "^(?:" + "|".join(map(re.escape, sorted(buses))) + ")$"
             if buses else r"^\b$"),
            ("the accessibility bus", rf"^@?(?:{runtime}|{home}/\.cache|/tmp)/(?:at-spi|dbus-)"),
        ]
        self.seen = defaultdict(set)   # class -> items
        self.failures = []
        self.summary = {}

    @staticmethod
    def _classify(item, classes):
        for name, pattern in classes:
            if re.search(pattern, item):
                return name
        return None

    def _note(self, section, item, classes, failure):
        name = self._classify(item, classes)
        if name is None:
            self.failures.append(f"{failure}: {item}")
            self.seen[f"{section}: NOT ALLOWED"].add(item)
        else:
            self.seen[f"{section}: {name}"].add(item)

    def check(self, calls, code, output):
        execs = [c for c in calls if c.name == "execve"]
        threads = 0
        for call in calls:
            path = call.path() or ""
            if call.name in OPENS:
                writing = any(flag in call.args for flag in WRITE_FLAGS)
                if writing:
                    self._note("opened for writing", path, self.write_classes, "opened for writing")
                else:
                    self._note("read", path, self.read_classes, "read something of its own")
            elif call.name in CHANGES:
                self._note(f"changed ({call.name})", path, self.write_classes, f"changed the file system ({call.name})")
            elif call.name in LOOKUPS:
                self._note("looked up", path, self.read_classes, "looked for something of its own")
            elif call.name in ("socket", "socketpair"):
                family = call.args.split(",", 1)[0].strip()
                if family != "AF_UNIX":
                    self.failures.append(f"{call.name} of family {family}: {call.args}")
                self.seen[f"sockets made: {call.name}"].add(", ".join(a.strip() for a in call.args.split(",")[:2]))
            elif call.name == "connect":
                match = re.search(r'sun_path=(@?)"([^"]*)"', call.args)
                if match is None:
                    self.failures.append(f"connected somewhere other than a local socket: {call.args}")
                    continue
                self._note("connected to", match.group(1) + match.group(2), self.socket_classes,
                           "connected to an unexpected socket")
            elif call.name in SERVER:
                self.failures.append(f"offered a socket ({call.name}): {call.args}")
            elif call.name in NEW_PROCESS:
                if "CLONE_THREAD" in call.args:
                    threads += 1
                else:
                    self.failures.append(f"started a process ({call.name}): {call.args[:120]}")
        if len(execs) != 1 or execs[0].path() != self.executable or execs[0].pid != self.pid:
            self.failures.append("started another program: " +
                                 "; ".join(f"{c.pid} {c.path()}" for c in execs))
        exits = [c for c in calls if c.name == "exit_group"]
        if code != 0 or not exits or exits[-1].args.strip() != "0":
            self.failures.append(f"exit code {code} (exit_group: {[c.args for c in exits]})")
        if output.strip():
            self.failures.append(f"the program wrote to its standard output or error: {output.strip()[:500]}")
        self.summary = {"calls traced": len(calls), "threads started": threads,
                        "programs run": len(execs), "exit code": code}

    def passed(self):
        return not self.failures

    def report(self, limit=6):
        lines = [", ".join(f"{k}: {v}" for k, v in self.summary.items())]
        for section in sorted(self.seen):
            items = sorted(self.seen[section])
            full = section.startswith(("opened for writing", "changed", "connected", "sockets")) or \
                "NOT ALLOWED" in section
            shown = items if full else items[:limit]
            lines.append(f"  {section}: {len(items)}")
            lines.extend(f"      {item}" for item in shown)
            if len(shown) < len(items):
                lines.append(f"      ... and {len(items) - len(shown)} more")
        if not any(s.startswith(("opened for writing", "changed")) for s in self.seen):
            lines.append("  opened for writing: nothing")
        lines.extend(f"FAIL: {failure}" for failure in self.failures)
        lines.append("audit: " + ("clean" if self.passed() else f"{len(self.failures)} findings"))
        return "\n".join(lines)
