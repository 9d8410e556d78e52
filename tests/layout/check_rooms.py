#!/usr/bin/env python3
"""Fails when a source file includes a header from a room it must not build on.

Each top-level folder is a room; a room's quoted includes may resolve only to headers in the
rooms it builds on. The production library (NativeSupport) builds on none, so nothing that reads
a snapshot, a variable or a file can slip into the DLL through an include.
Usage: check_rooms.py REPOSITORY
"""
import pathlib
import re
import sys

# room: the folders a quoted include is looked up in (as the room's targets set their include
# directories), and the rooms a resolved header may belong to.
ROOMS = {
    "NativeSupport": {"roots": ["NativeSupport"], "may_use": {"NativeSupport"}},
    "snapshot": {"roots": ["snapshot", "NativeSupport"], "may_use": {"snapshot", "NativeSupport"}},
    "stored": {"roots": [".", "NativeSupport"], "may_use": {"stored", "NativeSupport"}},
    "replay": {"roots": [".", "replay", "NativeSupport", "snapshot"],
               "may_use": {"replay", "NativeSupport", "snapshot"}},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = {".c", ".cpp", ".h", ".hpp", ".inc"}


def violations(repository: pathlib.Path):
    for room, rule in ROOMS.items():
        for source in sorted((repository / room).rglob("*")):
            if source.suffix not in SOURCES:
                continue
            text = source.read_text(encoding="utf-8", errors="replace")
            for name in INCLUDE.findall(text):
                found = [repository / root / name for root in [str(source.parent.relative_to(repository))] + rule["roots"]
                         if (repository / root / name).is_file()]
                if not found:
                    yield f"{source.relative_to(repository)}: \"{name}\" is in none of {rule['roots']}"
                    continue
                owner = found[0].resolve().relative_to(repository.resolve()).parts[0]
                if owner not in rule["may_use"]:
                    yield f"{source.relative_to(repository)}: \"{name}\" is in {owner}/, which {room}/ must not include"


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = list(violations(pathlib.Path(sys.argv[1])))
    for line in found:
        print("FAIL " + line)
    print(f"{len(found)} include(s) outside their rooms" if found else "every room includes only what it builds on")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
