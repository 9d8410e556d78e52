#!/usr/bin/env python3
"""reference/drive_bytes.py as its user meets it: --help and a usage message (never a traceback)
for a missing or wrong argument, and answers that the library reads back as the serial given:
each printed drive answer is put in a snapshot and replayed through orvprobe --explain.

Usage: drive_bytes_check.py ORVPROBE REPOSITORY
"""
import json
import pathlib
import subprocess
import sys
import tempfile


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


# (arguments, status, text standard output or error must hold)
COMMAND_LINE = [
    ([], 2, "usage: drive_bytes.py"),
    (["--help"], 0, "drive_bytes.py identify SERIAL [MODEL] [FIRMWARE]"),
    (["identify", "--help"], 0, "SERIAL"),
    (["frobnicate"], 2, "invalid choice: 'frobnicate'"),
    (["descriptor"], 2, "the following arguments are required: SERIAL_TEXT"),
    (["identify", "A" * 21], 2, "SERIAL must be at most 20 ASCII characters"),
    (["descriptor", "\u0100"], 2, "SERIAL_TEXT must be characters of one byte each"),
]

# (arguments, the drive member the answer goes in, the serial the library reads from it)
ANSWERS = [
    (["identify", "WD-WCC4N1234567"], {"identify": {"EC": None}}, "WD-WCC4N1234567"),
    (["identify", "S3Z"], {"identify": {"EC": None}}, "S3Z"),
    # the descriptor's text is stored with its pairs of characters swapped
    (["descriptor", "1S2S"], {"access": "queryOnly", "storageDescriptor": None}, "S1S2"),
]


def with_answer(drive, answer):
    drive = json.loads(json.dumps(drive))
    if "identify" in drive:
        drive["identify"]["EC"] = answer
    else:
        drive["storageDescriptor"] = answer
    return drive


def main():
    probe, script = sys.argv[1], pathlib.Path(sys.argv[2]) / "reference" / "drive_bytes.py"
    failures = 0

    def check(name, problems):
        nonlocal failures
        failures += bool(problems)
        print(("FAIL %s\n     " % name + "\n     ".join(problems)) if problems else "ok   %s" % name)

    for args, want_status, want_text in COMMAND_LINE:
        status, out, err = run([sys.executable, str(script)] + args)
        problems = [] if status == want_status and want_text in out + err else ["status %d, printed %r %r" % (status, out, err)]
        if "Traceback" in err:
            problems.append("a traceback: %s" % err)
        check("drive_bytes.py %s" % " ".join(args), problems)

    with tempfile.TemporaryDirectory() as folder:
        snapshot = pathlib.Path(folder) / "drive.json"
        for args, drive, serial in ANSWERS:
            status, out, err = run([sys.executable, str(script)] + args)
            member = dict(number=0, smartVersion={"ideDeviceMap": 1}, **with_answer(drive, out.strip()))
            snapshot.write_text(json.dumps({"snapshot": 1, "drives": {"physical": [member]}}))
            status, out, err = run([probe, "--replay", str(snapshot), "--explain", "--json"])
            got = json.loads(out)["GetBindingHardDrive"]["gatheredText"] if status == 0 else err
            check("drive_bytes.py %s read back" % " ".join(args), [] if got == serial else ["read %r, want %r" % (got, serial)])
    print("%d failed" % failures if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
