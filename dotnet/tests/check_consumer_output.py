#!/usr/bin/env python3
"""Checks what the consumer program printed over recorded machines against the published values.

The program prints, for each snapshot it was given, a line "machine PATH" and then one
"EXPORT VALUE" line per export; PATH names reference/cases/NAME.snapshot.json, whose
NAME.expected.json holds the published values.

Usage: check_consumer_output.py OUTPUT_FILE
"""
import json
import pathlib
import sys


def published(export, value):
    """The published value in the program's form: a display text up to its first zero byte."""
    if value is None:
        return "null"
    if export == "IsVirtualMachine":
        return str(value)
    if export.startswith("GetDisplay"):
        text = bytes.fromhex(value).split(b"\0")[0]
        return text.hex() if text else "null"
    return value


def main(argv):
    blocks = {}
    current = None
    for line in pathlib.Path(argv[1]).read_text().splitlines():
        key, _, value = line.partition(" ")
        if key == "machine":
            current = blocks.setdefault(value, {})
        elif current is not None:
            current[key] = value
    if not blocks:
        print("    the program printed no machine")
        return 1
    problems = []
    for snapshot, printed in sorted(blocks.items()):
        expected = json.loads(pathlib.Path(snapshot.replace(".snapshot.json", ".expected.json")).read_text())
        for export, value in expected.items():
            if printed.get(export) != published(export, value):
                problems.append(f"{pathlib.Path(snapshot).name} {export}: published {published(export, value)}, printed {printed.get(export)}")
    for problem in problems:
        print("   ", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
