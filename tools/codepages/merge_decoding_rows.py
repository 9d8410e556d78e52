#!/usr/bin/env python3
"""Puts the generated rows of the hosts' decoding table in place of those the file holds.

The rows written by hand stay as they are, in their order; the rows marked "generated" are
replaced by those of the files given (code_page_tables.exe --rows, one per code page), in the
order given. A generated row named in reference/decoding/runtime-differences.json gets that
entry's members ("runtimes": the text a runtime gives where it differs from the row's, and
"why"); an entry that names no row is an error, so that none outlives its row.

Usage: merge_decoding_rows.py reference/decoding/display-texts.json ROWS...
"""
import json
import pathlib
import sys

HAND_MEMBERS = ("name", "codePage", "bytes", "text")
GENERATED_MEMBERS = ("name", "codePage", "generated", "bytes", "text", "windows", "runtimes", "why")


def row_text(row):
    members = GENERATED_MEMBERS if row.get("generated") else HAND_MEMBERS
    if set(row) - set(members):
        sys.exit("row %r: members other than %s" % (row["name"], ", ".join(members)))
    present = [m for m in members if m in row]
    first = ", ".join("%s: %s" % (json.dumps(m), json.dumps(row[m])) for m in present[:3 if row.get("generated") else 2])
    rest = ",\n     ".join("%s: %s" % (json.dumps(m), json.dumps(row[m])) for m in present[3 if row.get("generated") else 2:])
    return "    {%s,\n     %s}" % (first, rest)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    table_path = pathlib.Path(sys.argv[1])
    differences = json.loads((table_path.parent / "runtime-differences.json").read_text(encoding="utf-8"))
    rows = [row for row in json.loads(table_path.read_text(encoding="utf-8"))["rows"] if not row.get("generated")]
    for path in sys.argv[2:]:
        rows += json.loads("[" + pathlib.Path(path).read_text(encoding="utf-8") + "]")
    names = {row["name"] for row in rows}
    for name, members in differences.items():
        if name not in names:
            sys.exit("runtime-differences.json: no row is named %r" % name)
    for row in rows:
        if row.get("generated"):
            row.update(differences.get(row["name"], {}))
    with open(table_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n  \"rows\": [\n" + ",\n".join(row_text(row) for row in rows) + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
