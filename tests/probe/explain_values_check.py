#!/usr/bin/env python3
"""For every published reference case: `orvprobe --replay CASE --explain --json` lists, for each
buffer export, bytes whose binding digest (computed here by the reference's own implementation)
or copy is exactly the value the export writes, and that value is the one plain replay prints.

Usage: explain_values_check.py ORVPROBE REFERENCE_DIR
"""
import json
import pathlib
import subprocess
import sys

probe, reference = sys.argv[1], pathlib.Path(sys.argv[2])
sys.path.insert(0, str(reference))
import make_expected  # noqa: E402

failures = 0
for snapshot in sorted((reference / "cases").glob("*.snapshot.json")):
    explained = json.loads(subprocess.run([probe, "--replay", str(snapshot), "--explain", "--json"],
                                          check=True, capture_output=True, text=True).stdout)
    replayed = json.loads(subprocess.run([probe, "--replay", str(snapshot), "--json"],
                                         check=True, capture_output=True, text=True).stdout)
    for name, entry in explained.items():
        where = "%s %s" % (snapshot.name, name)
        if entry.get("value") != replayed[name]:
            print("FAIL %s: explained %r, replayed %r" % (where, entry.get("value"), replayed[name]))
            failures += 1
            continue
        if name == "IsVirtualMachine" or "notRecorded" in entry:
            continue
        gathered = bytes.fromhex(entry["gathered"]) if entry["gathered"] is not None else b""
        if len(gathered) != entry["gatheredLength"]:
            print("FAIL %s: gatheredLength %d for %d bytes" % (where, entry["gatheredLength"], len(gathered)))
            failures += 1
        if name.startswith("GetBinding"):
            want = make_expected.binding_digest(gathered).hex() if gathered else None
        else:
            want = gathered.hex() if 0 < len(gathered) <= 32 else None
        if entry["value"] != want:
            print("FAIL %s: value %r, but the gathered bytes give %r" % (where, entry["value"], want))
            failures += 1
print("%s: explained values checked" % ("FAIL" if failures else "ok  "))
sys.exit(1 if failures else 0)
