#!/usr/bin/env python3
"""The replay library as a host meets it, through the C host replay_host.

For every case in reference/cases the host gets the published values from the library, with
ORV_SNAPSHOT naming the case; two snapshots are switched in one process, and a failed load keeps
the machine loaded before; a missing or unusable snapshot stops the host with one line and exit
status 70; threads calling while the machine is switched each see one machine or the other.

Usage: replay_host_check.py HOST LIBRARY REFERENCE_CASES FIXTURES [RUNNER...]
(a RUNNER such as wine64 goes before the host; FIXTURES is the folder of this script's data and
of the probe's fixture snapshots, tests/)
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

STOP_STATUS = 70
PREFIX = "OrvNativeSupportReplay: "


class Run:
    def __init__(self, status, stdout, stderr_bytes):
        self.status, self.stdout = status, stdout
        self.stderr_bytes = stderr_bytes
        self.stderr = stderr_bytes.decode(errors="replace")

    def lines(self):
        return self.stdout.splitlines()


class Checks:
    def __init__(self, host, library, runner):
        self.host, self.library, self.runner = host, library, runner
        self.failures = 0

    def run(self, steps, snapshot=None, timeout=600):
        """The host's run; a run that outlives `timeout` seconds is killed and has status None."""
        env = dict(os.environ)
        env.pop("ORV_SNAPSHOT", None)
        if snapshot is not None:
            env["ORV_SNAPSHOT"] = str(snapshot)
        # Output to files, not pipes: a Wine server started by the run inherits the pipes and
        # keeps them open after the host has ended.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            try:
                status = subprocess.run(self.runner + [self.host, self.library] + [str(s) for s in steps],
                                        stdout=out, stderr=err, env=env, timeout=timeout).returncode
            except subprocess.TimeoutExpired:
                status = None
            out.seek(0)
            err.seek(0)
            return Run(status, out.read().decode(errors="replace"), err.read())

    def expect(self, condition, name, detail=""):
        if condition:
            print("ok   %s" % name)
        else:
            self.failures += 1
            print("FAIL %s%s" % (name, (": " + detail) if detail else ""))


def value_text(value):
    """The host's form of a published value: hex, "null", or the flag in decimal."""
    if value is None:
        return "null"
    return str(value)


def call_steps(names):
    steps = []
    for name in names:
        steps += ["call", name]
    return steps


def expected_lines(expected):
    return ["%s %s" % (name, value_text(value)) for name, value in expected.items()]


def check_reference_cases(checks, cases):
    for snapshot in sorted(cases.glob("*.snapshot.json")):
        name = snapshot.name[: -len(".snapshot.json")]
        expected = json.loads((cases / (name + ".expected.json")).read_text())
        run = checks.run(call_steps(expected) + ["codepage"], snapshot=snapshot)
        code_page = json.loads(snapshot.read_text()).get("ansiCodePage", 1252)
        want = expected_lines(expected) + ["codepage %d" % code_page]
        checks.expect(run.status == 0 and run.lines() == want, "%s: the published values" % name,
                      "status %d, got %s, stderr %s" % (run.status, run.lines(), run.stderr.strip()))


def check_switching(checks, cases, data):
    first, second = cases / "office-desktop.snapshot.json", cases / "windows2000-legacy-key.snapshot.json"
    first_values = json.loads((cases / "office-desktop.expected.json").read_text())
    second_values = json.loads((cases / "windows2000-legacy-key.expected.json").read_text())
    missing = data / "no-such-snapshot.json"
    malformed = data / "malformed.snapshot.json"
    # Loaded explicitly before the first call, ORV_SNAPSHOT (here a file that would stop the
    # host) is never read.
    run = checks.run(["load", first] + call_steps(first_values) + ["load", second] + call_steps(second_values)
                     + ["load", missing, "load", malformed] + call_steps(second_values), snapshot=missing)
    want = (["load 0"] + expected_lines(first_values) + ["load 0"] + expected_lines(second_values)
            + ["load 1 %s: cannot open the file" % missing,
               "load 1 %s: os.major: expected a number, found a string" % malformed]
            + expected_lines(second_values))
    checks.expect(run.status == 0 and run.lines() == want, "two snapshots in one process; a failed load keeps the machine",
                  "status %d, got %s, stderr %s" % (run.status, run.lines(), run.stderr.strip()))

    # A message longer than the caller's buffer is cut to fit, its zero inside the buffer.
    run = checks.run(["short-message", missing])
    want = "short 1 " + str(missing)[:7].encode().hex() + "00"
    checks.expect(run.lines() == [want], "a load message is cut to the caller's buffer", "got %s" % run.lines())

    # The first call reads ORV_SNAPSHOT; a load afterwards switches from it.
    run = checks.run(["call", "GetBindingWindows", "load", first, "call", "GetBindingWindows"], snapshot=second)
    want = ["GetBindingWindows %s" % second_values["GetBindingWindows"], "load 0",
            "GetBindingWindows %s" % first_values["GetBindingWindows"]]
    checks.expect(run.lines() == want, "ORV_SNAPSHOT at the first call, then a load", "got %s" % run.lines())


def check_stops(checks, cases, data, tests):
    office = cases / "office-desktop.snapshot.json"
    missing = data / "no-such-snapshot.json"
    malformed = data / "malformed.snapshot.json"
    # Records the Windows version, both names and the registry: no cpuid, no code page.
    partial = tests / "fixtures" / "replay" / "recording-without-cpuid.json"
    without_os = data / "without-os.snapshot.json"
    stops = [
        # name, ORV_SNAPSHOT, steps (the last one stops), what the one line must hold
        ("unset variable", None, ["call", "GetBindingUserName"], ["ORV_SNAPSHOT is not set"]),
        ("empty variable", "", ["call", "GetBindingUserName"], ["ORV_SNAPSHOT is empty"]),
        ("missing file", missing, ["call", "GetBindingUserName"], ["ORV_SNAPSHOT: %s: cannot open the file" % missing]),
        ("malformed snapshot", malformed, ["call", "IsVirtualMachine"],
         ["ORV_SNAPSHOT: %s: os.major: expected a number, found a string" % malformed]),
        ("unrecorded section", partial, ["call", "GetBindingUserName", "call", "GetBindingProcessor"],
         ["GetBindingProcessor", str(partial), "(cpuid)"]),
        ("unrecorded section of the flag", partial, ["call", "IsVirtualMachine"], ["IsVirtualMachine", "(cpuid)"]),
        ("unrecorded section of a loaded snapshot", office, ["load", partial, "call", "GetBindingProcessor"],
         ["GetBindingProcessor", str(partial), "(cpuid)"]),
        # The two exports that read the Windows version name it; the others answer from defaults.
        ("no Windows version, hard drive", without_os, ["call", "GetBindingUserName", "call", "GetBindingHardDrive"],
         ["GetBindingHardDrive", str(without_os), "(os)"]),
        ("no Windows version, Windows", without_os, ["call", "GetBindingBios", "call", "GetBindingWindows"],
         ["GetBindingWindows", str(without_os), "(os)"]),
    ]
    for name, snapshot, steps, pieces in stops:
        run = checks.run(steps, snapshot=snapshot)
        lines = run.stderr.splitlines()
        one_line = len(lines) == 1 and lines[0].startswith(PREFIX) and run.stderr.endswith("\n")
        holds = one_line and all(piece in lines[0] for piece in pieces)
        # The steps before the stopping one have run; the stopping one printed nothing.
        ran_before = len(run.lines()) == len(steps) // 2 - 1
        checks.expect(run.status == STOP_STATUS and holds and ran_before, "stops: %s" % name,
                      "status %d, stderr %r, stdout %r" % (run.status, run.stderr, run.stdout))

    # A null buffer returns at once, as with the real library: no snapshot is needed for it.
    run = checks.run(["null", "GetBindingBios", "null", "GetDisplayUserName"])
    checks.expect(run.status == 0 and run.lines() == ["null GetBindingBios returned", "null GetDisplayUserName returned"],
                  "a null buffer returns at once, with no snapshot", "status %d, stderr %r" % (run.status, run.stderr))


def check_default_code_page(checks, cases):
    # A display text needs only its own section: the code page then is the format's default,
    # the one the emulated machine converted the text with.
    snapshot = cases.parent / "surface" / "user-name-only.snapshot.json"
    run = checks.run(["call", "GetDisplayUserName", "codepage"], snapshot=snapshot)
    want = ["GetDisplayUserName 4afc7267656e00", "codepage 1252"]
    checks.expect(run.status == 0 and run.lines() == want, "a code page not recorded is the format's default",
                  "status %d, got %s, stderr %s" % (run.status, run.lines(), run.stderr.strip()))


def check_paths(checks, cases, scratch):
    """ORV_SNAPSHOT naming a file by a path a narrow (ANSI code page) or fixed-size read would
    lose: a folder named outside the code page, and a path longer than Windows' MAX_PATH (260),
    whose read must grow its buffer rather than spin on it, hence the time limit."""
    office = cases / "office-desktop.snapshot.json"
    values = json.loads((cases / "office-desktop.expected.json").read_text())
    long_folder = scratch / "long"
    for part in range(6):
        long_folder = long_folder / ("folder-%d-" % part + "x" * 50)
    places = [("a folder named outside the ANSI code page", scratch / "日本" / "ソース"),
              ("a path longer than MAX_PATH", long_folder)]
    for name, folder in places:
        folder.mkdir(parents=True)
        snapshot = folder / "office-desktop.snapshot.json"
        snapshot.write_bytes(office.read_bytes())
        run = checks.run(call_steps(["GetBindingWindows", "GetDisplayComputerName"]), snapshot=snapshot, timeout=120)
        want = expected_lines({k: values[k] for k in ["GetBindingWindows", "GetDisplayComputerName"]})
        checks.expect(run.status == 0 and run.lines() == want, "ORV_SNAPSHOT in %s" % name,
                      "status %s, got %s, stderr %s" % (run.status, run.lines(), run.stderr.strip()))

    # A stop line too long for its buffer is cut before a character, whatever the alignment.
    for lead in ["", "x"]:
        path = scratch / "missing" / (lead + "é" * 2500)
        run = checks.run(["call", "GetBindingWindows"], snapshot=path)
        try:
            line = run.stderr_bytes.decode("utf-8")
            whole = True
        except UnicodeDecodeError:
            line, whole = run.stderr, False
        checks.expect(run.status == STOP_STATUS and whole and line.startswith(PREFIX) and line.endswith("...\n")
                      and len(run.stderr_bytes) <= 4096,
                      "a long stop line is cut at a character (%d-byte lead)" % len(lead),
                      "status %s, %d bytes, UTF-8 %s, ends %r" % (run.status, len(run.stderr_bytes), whole, run.stderr_bytes[-12:]))


def check_lone_surrogate(checks):
    """Windows: ORV_SNAPSHOT holding a lone surrogate (no UTF-8 can), shown escaped in the stop
    line, the rest of the path as it is."""
    units = "".join("%04X" % ord(c) for c in "C:\\no-such-") + "D800" + "".join("%04X" % ord(c) for c in "é.json")
    run = checks.run(["variable-utf16", units, "call", "GetBindingWindows"])
    want = PREFIX + "ORV_SNAPSHOT: C:\\no-such-\\xED\\xA0\\x80é.json: cannot open the file\n"
    checks.expect(run.status == STOP_STATUS and run.stderr_bytes == want.encode(), "a lone surrogate in ORV_SNAPSHOT is shown escaped",
                  "status %s, stderr %r" % (run.status, run.stderr_bytes))


def check_threads(checks, cases, rounds):
    run = checks.run(["threads", cases / "office-desktop.snapshot.json", cases / "windows2000-legacy-key.snapshot.json", rounds])
    checks.expect(run.status == 0 and len(run.lines()) == 1 and run.lines()[0].startswith("threads ok"),
                  "threads calling while the machine is switched", "status %d, %s %s" % (run.status, run.stdout.strip(), run.stderr.strip()))


def main():
    host, library, cases, tests = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    runner = sys.argv[5:]
    checks = Checks(host, library, runner)
    data = tests / "replay" / "data"
    check_reference_cases(checks, cases)
    check_switching(checks, cases, data)
    check_stops(checks, cases, data, tests)
    check_default_code_page(checks, cases)


    with tempfile.TemporaryDirectory() as scratch:
        check_paths(checks, cases, pathlib.Path(scratch))
    if runner:  # the Windows host, under Wine
        check_lone_surrogate(checks)
    check_threads(checks, cases, int(os.environ.get("ORV_REPLAY_THREAD_ROUNDS", "200")))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
