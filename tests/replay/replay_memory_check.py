#!/usr/bin/env python3
"""Loading a snapshot that needs more memory than the process may have is a failed load with a
message, never std::terminate: with the address space bounded (prlimit) below what a valid
snapshot near the size limit needs, OrvReplayLoadSnapshot returns non-zero with its message and
the host carries on with the machine it had; ORV_SNAPSHOT naming it stops the host with the one
line and status 70; orvprobe --replay fails with its message and status 1.

The snapshot is the heaviest shape for its size: one registry key of short values, each a member
of the parsed tree and of the duplicate check (about 26 times the text, docs/snapshot-format.md).

Usage: replay_memory_check.py HOST LIBRARY REFERENCE_CASES ORVPROBE
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

SIZE_LIMIT = 4 * 1024 * 1024
# Room to start the host (about 30 MB of address space with the C and C++ run-time libraries)
# and to load a small snapshot, and far less than the large one needs (about 110 MB).
ADDRESS_SPACE = 64 * 1024 * 1024


def heavy_snapshot(path):
    values, size, i = [], 0, 0
    while size < SIZE_LIMIT - 200:
        member = '"V%d":"x"' % i
        values.append(member)
        size += len(member) + 1
        i += 1
    path.write_text('{"snapshot": 1, "registry": {"K": {' + ",".join(values) + "}}}")


def run(command, snapshot=None, bounded=True):
    env = dict(os.environ)
    env.pop("ORV_SNAPSHOT", None)
    if snapshot is not None:
        env["ORV_SNAPSHOT"] = str(snapshot)
    prefix = ["prlimit", "--as=%d" % ADDRESS_SPACE] if bounded else []
    done = subprocess.run(prefix + [str(c) for c in command], capture_output=True, env=env, timeout=120)
    return done.returncode, done.stdout.decode(errors="replace").splitlines(), done.stderr.decode(errors="replace")


def main():
    host, library, cases, probe = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), sys.argv[4]
    office = cases / "office-desktop.snapshot.json"
    windows = json.loads((cases / "office-desktop.expected.json").read_text())["GetBindingWindows"]
    failures = 0

    def expect(condition, name, detail):
        nonlocal failures
        print(("ok   %s" if condition else "FAIL %s: " + detail) % name)
        failures += 0 if condition else 1

    with tempfile.TemporaryDirectory() as scratch:
        heavy = pathlib.Path(scratch) / "heavy.snapshot.json"
        heavy_snapshot(heavy)
        # Valid, and within the limit: with memory enough it loads.
        status, lines, err = run([host, library, "load", heavy], bounded=False)
        expect(status == 0 and lines == ["load 0"], "the large snapshot loads with memory enough", "%d %s %s" % (status, lines, err))

        status, lines, err = run([host, library, "load", office, "load", heavy, "call", "GetBindingWindows"])
        failed_load = len(lines) == 3 and lines[1].startswith("load 1 %s: " % heavy) and lines[1].endswith("out of memory")
        expect(status == 0 and lines[:1] == ["load 0"] and failed_load and lines[2] == "GetBindingWindows " + windows,
               "OrvReplayLoadSnapshot out of memory: a failed load, the machine kept", "status %d, %s, stderr %r" % (status, lines, err))

        status, lines, err = run([host, library, "call", "GetBindingWindows"], snapshot=heavy)
        stop = "OrvNativeSupportReplay: ORV_SNAPSHOT: "
        expect(status == 70 and lines == [] and err.startswith(stop) and err.count("\n") == 1 and "out of memory" in err,
               "ORV_SNAPSHOT out of memory: the one line and status 70", "status %d, stderr %r" % (status, err))

        status, lines, err = run([probe, "--replay", heavy])
        expect(status == 1 and lines == [] and err.startswith("orvprobe: %s: " % heavy) and err.rstrip().endswith("out of memory"),
               "orvprobe --replay out of memory: its message and status 1", "status %d, stderr %r" % (status, err))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
