#!/usr/bin/env python3
"""The probe's machine events against docs/what-changes-each-value.md and the reference cases.

Every event --help lists, over every reference snapshot: it is refused (status 1, one message,
no file written) or it writes a snapshot that --replay takes back, whose values differ from the
machine before exactly where the page's rows marked with the event say they change. Then the
values an event is given, its refusals and its usage errors, each a row of a table; and the
example of docs/probe-output.md, run as written.

Usage: machine_events_check.py ORVPROBE REPOSITORY [RUNNER...]
"""
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

from check_report import Report

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "docs"))
from doc_session import run_session  # noqa: E402

EVENT_LINE = re.compile(r"^  ([a-z][a-z-]+)(\[=[A-Z]+\])? ")
MARK = re.compile(r"`--event ([a-z-]+)`")
EXPORT_HEADING = re.compile(r"^#+ `(\w+)`")


class Probe:
    def __init__(self, probe, runner):
        self.command = runner + [os.path.abspath(probe) if os.path.exists(probe) else probe]

    def run(self, *args):
        """Status, standard output as text, standard error as text."""
        # Files, not pipes: a Wine server started by the run would keep pipes open for seconds.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(self.command + [str(a) for a in args], stdout=out, stderr=err).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read().decode(errors="replace"), err.read().decode(errors="replace").replace("\r", "")

    def values(self, snapshot):
        status, out, err = self.run("--replay", snapshot, "--json")
        if status != 0:
            raise ValueError("--replay %s: status %d: %s" % (snapshot, status, err.strip()))
        return json.loads(out)

    def events(self):
        status, out, _ = self.run("--help")
        listed = out.split("\nEvents (", 1)[1].splitlines()[1:]
        return [m.group(1) for m in map(EVENT_LINE.match, listed) if m]


def effect_of(cell):
    """changes, equal, none or either, from an effect cell of the page."""
    text = cell.replace("*", "").strip().lower()
    for start, effect in (("usually no change", "equal"), ("no change", "equal"), ("no value", "none"),
                          ("may change", "either"), ("usually changes", "changes"), ("changes", "changes")):
        if text.startswith(start):
            return effect
    raise ValueError("an effect the check cannot read: %r" % cell)


def page_expectations(page):
    """{event: {export: effect}} from the rows that name an event."""
    expected = {}
    export = None
    for line in page.splitlines():
        heading = EXPORT_HEADING.match(line)
        if heading:
            export = heading.group(1)
        if not line.startswith("|") or not MARK.search(line):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 3:  # the display texts' table: function, what it shows, when it changes
            row_export, effect = cells[0].strip("`"), "changes"
        else:
            row_export, effect = export, effect_of(cells[1])
        for event in MARK.findall(line):
            earlier = expected.setdefault(event, {}).get(row_export)
            if earlier not in (None, effect):
                raise ValueError("the page gives %s two effects on %s" % (event, row_export))
            expected[event][row_export] = effect
    return expected


def differences(before, after, expected):
    problems = []
    for export in before:
        effect = expected.get(export, "equal")
        was, now = before[export], after[export]
        holds = {"changes": was != now, "equal": was == now, "none": now is None, "either": True}[effect]
        if not holds:
            problems.append("%s: %s -> %s, the page says %s" % (export, was, now, effect))
    return problems


def check_against_page(probe, report, events, expected, cases, work):
    status, listed, _ = probe.run("--list-events")
    report.check("--list-events prints the events of --help, one a line",
                 [] if (status, listed.split("\n")) == (0, events + [""]) else ["status %d, printed %r" % (status, listed)])
    named = set(expected)
    report.check("the page marks exactly the events --help lists",
                 [] if named == set(events) else ["only on the page: %s; only in --help: %s"
                                                  % (sorted(named - set(events)), sorted(set(events) - named))])
    for event in events:
        applied = []
        problems = []
        for case in cases:
            after = work / ("%s.%s" % (event, case.name))
            after.unlink(missing_ok=True)
            status, out, err = probe.run("--replay", case, "--event", event, "--record", after)
            if status == 1:
                prefix = "orvprobe: %s: --event %s: " % (case, event)
                if out or after.exists() or not err.startswith(prefix) or err.count("\n") != 1:
                    problems.append("%s: a refusal prints %r, writes %s" % (case.name, err, after.exists()))
                continue
            if status != 0:
                problems.append("%s: status %d: %s" % (case.name, status, err.strip()))
                continue
            applied.append(case.name)
            try:
                problems += ["%s: %s" % (case.name, p)
                             for p in differences(probe.values(case), probe.values(after), expected.get(event, {}))]
            except ValueError as e:
                problems.append(str(e))
        if not applied:
            problems.append("it applies to no reference snapshot, so nothing holds the page to it")
        report.check("event %s over %d reference snapshots" % (event, len(applied)), problems)


def gathered(probe, snapshot, export):
    status, out, err = probe.run("--replay", snapshot, "--explain", "--json")
    return json.loads(out)[export]["gatheredText"] if status == 0 else "status %d: %s" % (status, err.strip())


# A reference case by name, or a fixture of this folder's tests by its path in the repository.
SPELLINGS = "tests/fixtures/events/two-serial-spellings.snapshot.json"
NVME = "tests/fixtures/events/nvme-elevated.snapshot.json"

# (case, events, export, the text its source gathers afterwards): values given to an event, in
# each form of the data it rewrites.
GIVEN_VALUES = [
    (SPELLINGS, ["standard-user"], "GetBindingHardDrive", "WDWCC4N1234567"),
    # the replaced drive's descriptor carries the new serial too, so a standard user reads it
    (SPELLINGS, ["drive-replaced=NEW123", "standard-user"], "GetBindingHardDrive", "NEW123"),
    # longer than the old descriptor text: written after the descriptor's other bytes
    (SPELLINGS, ["drive-replaced=ABCDEFGHIJKLMNOPQRST", "standard-user"], "GetBindingHardDrive", "ABCDEFGHIJKLMNOPQRST"),
    (SPELLINGS, ["drive-replaced"], "GetBindingHardDrive", "XE-XDD5O2345678"),
    # a second drive that answers SMART is read before an NVMe drive 0 that answers only the
    # storage query (the page's row says so); as a standard user, drive 0 stays the one read
    (NVME, ["drive-added=SATA1"], "GetBindingHardDrive", "SATA1"),
    (NVME, ["standard-user", "drive-added=SATA1"], "GetBindingHardDrive", "BADCFEHG"),
    (SPELLINGS, ["drive-added=SATA1"], "GetBindingHardDrive", "WD-WCC4N1234567"),
    ("office-desktop", ["drive-replaced=NEW123"], "GetBindingHardDrive", "NEW123"),
    ("standard-user-odd-serial", ["drive-replaced=XY7"], "GetBindingHardDrive", "XY7"),
    # hex digits alone: a descriptor text of them would be read as hex pairs
    ("standard-user-hex-serial", ["drive-replaced=1234ABCD"], "GetBindingHardDrive", "1234ABCD"),
    ("office-desktop", ["account-renamed=J\u00e9r\u00f4me"], "GetDisplayUserName", "J\\xe9r\\xf4me\\x00"),
    ("office-desktop", ["computer-renamed=lab-7"], "GetDisplayComputerName", "LAB-7"),
    ("office-desktop", ["windows-reinstalled=00330-80000-00000-ZZ999"], "GetBindingWindows", "00330-80000-00000-ZZ999\\x00\\x00"),
    ("windows2000-legacy-key", ["windows-reinstalled=LEGACY-2"], "GetBindingWindows", "LEGACY-2\\x00\\x00"),
    ("office-desktop", ["ethernet-added=0011AABBCCDD", "ethernet-removed=001A2B3C4D5E"], "GetBindingMacAddress",
     "POOL\\xdd\\xcc\\xbb\\xaa"),
]

# (case, events, message after "--event NAME: ")
REFUSALS = [
    ("nothing-readable", ["drive-replaced"], "no drive gives a serial number, so there is none to replace"),
    ("office-desktop", ["drive-replaced=-dash"], "the new serial must be 1 to 20 printable ASCII characters without spaces, the first a letter or a digit"),
    ("many-adapters", ["ethernet-added"], "the snapshot lists 17 adapters: with more than 16 there is no value, before and after"),
    ("office-desktop", ["ethernet-removed=FFFFFFFFFFFF"], "no Ethernet adapter has the address FFFFFFFFFFFF"),
    ("office-desktop", ["wireless-only", "wireless-only"], "the snapshot is so already; the event changes nothing in it"),
    ("board-and-firmware-without-com", ["firmware-updated"], "the host's thread has no COM apartment, so WMI gives no Win32_BIOS value before or after"),
    ("windows2000-legacy-key", ["hypervisor-present"], "the processor reports a hypervisor already"),
    ("user-name-31-characters", ["display-replaced"], "the snapshot has no display device 0 to replace"),
]

# (arguments, the first line of standard error); status 2, nothing printed
USAGE_ERRORS = [
    (["--replay", "x.json", "--event", "frobnicate"], "orvprobe: unknown event: frobnicate (orvprobe --help lists the events)"),
    (["--replay", "x.json", "--event", "no-com=yes"], "orvprobe: the event no-com takes no value"),
    (["--event", "no-com"], "orvprobe: --event goes with --replay"),
    (["--replay", "x.json", "--event"], "orvprobe: --event needs a NAME or NAME=VALUE"),
    (["--replay", "x.json", "--event", "no-com", "--record", "y.json", "--json"], "orvprobe: --json has no meaning with --record"),
    (["--replay", "x.json", "--event", "no-com", "--record", "y.json", "--store"],
     "orvprobe: --record writes the changed snapshot; --explain, --store and --match print, give one"),
    (["--replay", "x.json", "--record", "y.json"], "orvprobe: give at most one of --replay, --record and --diff"),
    (["--record", "y.json", "--replay", "x.json", "--event", "no-com", "--record", "z.json"],
     "orvprobe: give at most one of --replay, --record and --diff"),
]


def event_arguments(events):
    return [a for e in events for a in ("--event", e)]


def check_tables(probe, report, repository, work):
    def snapshot_of(case):
        return repository / case if "/" in case else repository / "reference" / "cases" / (case + ".snapshot.json")

    for case, events, export, want in GIVEN_VALUES:
        after = work / "given.json"
        status, _, err = probe.run("--replay", snapshot_of(case), *event_arguments(events), "--record", after)
        got = gathered(probe, after, export) if status == 0 else "status %d: %s" % (status, err.strip())
        report.check("given %s %s" % (case, " ".join(events)), [] if got == want else ["%s gathered %r, want %r" % (export, got, want)])
    # --record may come first, as with a recording
    after = work / "record-first.json"
    status, _, err = probe.run("--record", after, "--replay", snapshot_of("office-desktop"), "--event", "account-renamed=bob")
    got = gathered(probe, after, "GetDisplayUserName") if status == 0 else "status %d: %s" % (status, err.strip())
    report.check("--record AFTER before --replay", [] if got == "bob\\x00" else ["gathered %r" % got])
    for case, events, message in REFUSALS:
        snapshot = snapshot_of(case)
        status, out, err = probe.run("--replay", snapshot, *event_arguments(events), "--json")
        want = "orvprobe: %s: --event %s: %s\n" % (snapshot, events[-1].split("=")[0], message)
        report.check("refused %s %s" % (case, " ".join(events)),
                     [] if (status, out, err) == (1, "", want) else ["status %d, printed %r, message %r" % (status, out, err)])
    for args, message in USAGE_ERRORS:
        status, out, err = probe.run(*args)
        report.check("usage %s" % " ".join(args),
                     [] if (status, out, err.split("\n")[0]) == (2, "", message) else ["status %d, message %r" % (status, err)])


def check_documented_example(probe, report, repository, work):
    """The page's example of --diff over events, run as written over the office desktop."""
    session = work / "example"
    (session / "bin").mkdir(parents=True)
    shutil.copy(repository / "reference" / "cases" / "office-desktop.snapshot.json", session / "machine.json")
    shim = session / "bin" / "orvprobe"
    shim.write_text("#!/bin/sh\nexec %s \"$@\"\n" % " ".join(shlex.quote(str(c)) for c in probe.command))
    shim.chmod(0o755)
    page = repository / "docs" / "probe-output.md"
    report.check("the example of %s" % page.name,
                 run_session([(page, "machine_events")], session, dict(os.environ, PATH="%s:%s" % (shim.parent, os.environ["PATH"]))))


def main():
    probe = Probe(sys.argv[1], sys.argv[3:])
    repository = pathlib.Path(sys.argv[2]).resolve()
    cases_dir = repository / "reference" / "cases"
    cases = sorted(cases_dir.glob("*.snapshot.json"))
    expected = page_expectations((repository / "docs" / "what-changes-each-value.md").read_text(encoding="utf-8"))
    report = Report()
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        check_against_page(probe, report, probe.events(), expected, cases, work)
        check_tables(probe, report, repository, work)
        check_documented_example(probe, report, repository, work)
    print("%d failed" % report.failures if report.failures else "all passed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
