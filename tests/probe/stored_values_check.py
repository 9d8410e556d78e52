#!/usr/bin/env python3
"""The probe's --store and --match against the shared table of comparison cases.

Every accepted case: --match prints its states (as lines and as JSON) with the exit status they
call for, and --store prints a text that agrees with them and that matches itself. Every rejected
text: --match exits 1 with the table's message after the file's name and prints nothing on
standard output. Every reference case: --store prints the published binding values.

Usage: stored_values_check.py ORVPROBE REFERENCE_DIR [RUNNER...]
"""
import json
import pathlib
import subprocess
import sys
import tempfile

from check_report import Report

NAMES = ["GetBindingBios", "GetBindingHardDrive", "GetBindingMacAddress", "GetBindingMotherBoard",
         "GetBindingProcessor", "GetBindingUserName", "GetBindingVideo", "GetBindingWindows"]


class Probe:
    def __init__(self, probe, runner):
        self.command = runner + [probe]

    def run(self, *args):
        """Status, standard output as bytes, standard error as text."""
        # Output to files, not pipes: a Wine server started by the run inherits the pipes and
        # keeps them open for seconds after the probe has ended.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(self.command + [str(a) for a in args], stdout=out, stderr=err).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read(), err.read().decode(errors="replace").replace("\r", "")


def stored_lines(text):
    """{name: value} of a stored text the probe printed, for comparing line by line."""
    lines = text.split("\n")
    return dict(line.split(" ", 1) for line in lines[1:9] if " " in line)


def check_accepted(probe, report, table_dir, work, case):
    snapshot = table_dir / case["snapshot"]
    stored = work / "stored.txt"
    stored.write_bytes(case["stored"].encode())
    states = case["states"]
    moved = any(s not in ("equal", "none") for s in states.values())
    problems = []

    # What --match prints is text for people, written in text mode (CR LF on Windows); what
    # --store prints is the stored text, whose bytes are checked as they are.
    status, out, err = probe.run("--replay", snapshot, "--match", stored)
    out = out.replace(b"\r\n", b"\n")
    want = "".join("%s %s\n" % (n, states[n]) for n in NAMES).encode()
    if (status, out) != (3 if moved else 0, want):
        problems.append("--match: status %d, printed %r: %s" % (status, out, err.strip()))

    status, out, err = probe.run("--replay", snapshot, "--match", stored, "--json")
    out = out.replace(b"\r\n", b"\n")
    try:
        printed = json.loads(out, object_pairs_hook=lambda pairs: pairs)
    except ValueError:
        printed = None
    if status != (3 if moved else 0) or printed != [("components", [(n, states[n]) for n in NAMES])]:
        problems.append("--match --json: status %d, printed %r: %s" % (status, out, err.strip()))

    status, out, err = probe.run("--replay", snapshot, "--store")
    current = stored_lines(out.decode(errors="replace"))
    before = stored_lines(case["stored"])
    if status != 0 or sorted(current) != sorted(NAMES):
        problems.append("--store: status %d, printed %r: %s" % (status, out, err.strip()))
    else:
        for n in NAMES:
            was, now = before[n], current[n]
            agrees = {"equal": was == now != "none", "changed": "none" != was != now != "none",
                      "gone": was != "none" == now, "new": was == "none" != now, "none": was == now == "none"}[states[n]]
            if not agrees:
                problems.append("--store gives %s %s, stored %s, state %s" % (n, now, was, states[n]))
        # What --store prints is a stored text, and the machine matches it.
        own = work / "own.txt"
        own.write_bytes(out)
        status, matched, err = probe.run("--replay", snapshot, "--match", own)
        if status != 0 or any(line.split(" ")[1] not in ("equal", "none") for line in matched.decode().splitlines()):
            problems.append("--match of its own --store: status %d, printed %r: %s" % (status, matched, err.strip()))
    report.check("accepted %s" % case["name"], problems)


def check_rejected(probe, report, work, case):
    stored = work / "rejected.txt"
    stored.write_bytes(case["text"].encode())
    snapshot = work / "empty.snapshot.json"
    snapshot.write_text('{"snapshot": 1}')
    status, out, err = probe.run("--replay", snapshot, "--match", stored)
    first = err.split("\n")[0]
    want = "orvprobe: %s: %s" % (stored, case["message"])
    problems = [] if (status, out, first) == (1, b"", want) else ["status %d, stdout %r, message %r" % (status, out, first)]
    report.check("rejected %s" % case["name"], problems)


def stored_text_of(expected):
    return "orv-binding-values 1\n" + "".join("%s %s\n" % (n, expected[n] or "none") for n in NAMES)


def check_reference_store(probe, report, reference_dir):
    for expected_file in sorted((reference_dir / "cases").glob("*.expected.json")):
        name = expected_file.name[: -len(".expected.json")]
        expected = json.loads(expected_file.read_text())
        status, out, err = probe.run("--replay", reference_dir / "cases" / (name + ".snapshot.json"), "--store")
        text = out.decode(errors="replace")
        problems = [] if status == 0 else ["status %d: %s" % (status, err.strip())]
        if all(n in expected for n in NAMES):
            if text != stored_text_of(expected):
                problems.append("printed %r, published %r" % (text, stored_text_of(expected)))
        else:
            printed = stored_lines(text)
            for n in NAMES:
                if n in expected and printed.get(n) != (expected[n] or "none"):
                    problems.append("%s: printed %s, published %s" % (n, printed.get(n), expected[n]))
        report.check("store %s" % name, problems)


def main():
    probe = Probe(sys.argv[1], sys.argv[3:])
    reference_dir = pathlib.Path(sys.argv[2]).resolve()
    table_dir = reference_dir / "comparison"
    table = json.loads((table_dir / "cases.json").read_text())
    report = Report()
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        for case in table["accepted"]:
            check_accepted(probe, report, table_dir, work, case)
        for case in table["rejected"]:
            check_rejected(probe, report, work, case)
    check_reference_store(probe, report, reference_dir)
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
