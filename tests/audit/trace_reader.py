"""Reads the per-thread files of `strace -ff -yy` into calls."""

import re
from dataclasses import dataclass
from pathlib import Path

_LINE = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\d+|\?|0x[0-9a-f]+)(?P<rest>.*)$")
_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


@dataclass(frozen=True)
class Call:
    pid: int
    name: str
    args: str
    result: str
    rest: str  # errno and its text, or fd decoding

    @property
    def failed(self):
        return self.result.startswith("-")

    def strings(self):
        """The quoted arguments, unescaped as far as paths need."""
        return [bytes(s, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8", "replace")
                for s in _STRING.findall(self.args)]

    def path(self):
        strings = self.strings()
        return strings[0] if strings else None


def read_traces(folder):
    calls = []
    for file in sorted(Path(folder).iterdir()):
        pid = int(file.name.rsplit(".", 1)[1])
        for line in file.read_text(errors="replace").splitlines():
            match = _LINE.match(line)
            if match:
                calls.append(Call(pid, match["name"], match["args"], match["result"], match["rest"]))
    return calls
