#!/usr/bin/env python3
"""Checks the published reference values.

The expected files must be what make_expected.py computes from the bytes written down by hand,
and `orvprobe --replay` of every case snapshot must give exactly those values for every export
the case covers (a case leaves out exports whose values it does not publish).

Usage: reference/check.py ORVPROBE [RUNNER...]   (a RUNNER such as wine64 goes before the probe)
"""
import json
import pathlib
import subprocess
import sys
import tempfile

import make_expected

here = pathlib.Path(__file__).resolve().parent
# Seconds for one replay: it takes well under one, and under Wine a few with a new session.
RUN_TIME_LIMIT = 120


def main():
    probe, runner = sys.argv[1], sys.argv[2:]
    failures = 0 if make_expected.write_or_check(check=True) else 1
    snapshots = sorted((here / "cases").glob("*.snapshot.json"))
    if not snapshots:
        print("FAIL no case snapshots")
        return 1
    for snapshot in snapshots:
        name = snapshot.name[: -len(".snapshot.json")]
        expected_file = here / "cases" / (name + ".expected.json")
        if not expected_file.exists():
            print("FAIL %s: no %s.gathered.json" % (name, name))
            failures += 1
            continue
        # Output to files, not pipes: a Wine server started by the run inherits the pipes and
        # keeps them open for seconds after the probe has ended.
        # A time limit too: Wine 8 can hang as a session starts (its wineboot --init and every
        # process of the session then wait on the server for ever, seen under load about once
        # in 300 runs), and such a run is named rather than left to the test's own timeout.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            try:
                status = subprocess.run(runner + [probe, "--replay", str(snapshot), "--json"], stdout=out, stderr=err,
                                        timeout=RUN_TIME_LIMIT).returncode
            except subprocess.TimeoutExpired:
                print("FAIL %s: the probe gave no answer in %d s" % (name, RUN_TIME_LIMIT))
                failures += 1
                continue
            out.seek(0)
            err.seek(0)
            stdout, stderr = out.read().decode(), err.read().decode(errors="replace")
        if status != 0:
            # A run can end without a word: under Wine a C runtime abort with no console
            # (standard input not a terminal, as under ctest) gives status 3 and writes
            # nothing, its message going to the console only. The status and the output are
            # then what there is to go on.
            said = stderr.strip() or "nothing on standard error, standard output %r" % stdout[:200]
            print("FAIL %s: the probe rejected the snapshot (status %d): %s" % (name, status, said))
            failures += 1
            continue
        replayed = json.loads(stdout)
        expected = json.loads(expected_file.read_text())
        wrong = [export for export, value in expected.items() if replayed.get(export) != value]
        if wrong:
            failures += 1
            print("FAIL %s" % name)
            for export in wrong:
                print("     %s: published %s, replay gives %s" % (export, json.dumps(expected[export]), json.dumps(replayed.get(export))))
        else:
            print("ok   %s (%d values)" % (name, len(expected)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
