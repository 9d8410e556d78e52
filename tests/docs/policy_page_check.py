#!/usr/bin/env python3
"""docs/testing-a-policy.md, run as written: its shell, C and Python blocks in one working
folder laid out as the unpacked testing archive (orv/bin/orvprobe, orv/lib/ the replay library,
orv/include/ the headers, orv/reference/), with the Python package importable, as the README's
testing guide leaves it.

Usage: policy_page_check.py ORVPROBE REPLAY_LIBRARY PYTHON REPOSITORY
"""
import os
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from doc_session import run_session  # noqa: E402


def lay_out_kit(kit: pathlib.Path, probe: str, library: str, repository: pathlib.Path) -> None:
    for folder in ("bin", "lib", "include"):
        (kit / folder).mkdir(parents=True)
    (kit / "bin" / "orvprobe").symlink_to(os.path.abspath(probe))
    (kit / "lib" / "libOrvNativeSupportReplay.so").symlink_to(os.path.abspath(library))
    (kit / "include" / "OrvNativeSupportX64.h").symlink_to(repository / "NativeSupport" / "OrvNativeSupportX64.h")
    (kit / "include" / "OrvNativeSupportReplay.h").symlink_to(repository / "replay" / "OrvNativeSupportReplay.h")
    (kit / "reference").symlink_to(repository / "reference")


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    probe, library, python, repository = argv[1], argv[2], argv[3], pathlib.Path(argv[4]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        lay_out_kit(work / "orv", probe, library, repository)
        # The page's python3 is the interpreter the package is tested with.
        (work / "tools").mkdir()
        (work / "tools" / "python3").symlink_to(python)
        env = dict(os.environ, PATH="%s:%s:%s" % (work / "orv" / "bin", work / "tools", os.environ["PATH"]),
                   PYTHONPATH=str(repository / "python" / "src"))
        problems = run_session([(repository / "docs" / "testing-a-policy.md", "policy_against_events")], work, env)
    for problem in problems:
        print("FAIL %s" % problem)
    if not problems:
        print("ok   docs/testing-a-policy.md runs as written and prints what it shows")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
