#!/usr/bin/env python3
"""The README's "Testing a host against recorded machines" as a newcomer follows it: in one
empty working folder holding only the files the release publishes, on Linux, with no source
checkout and no build folder on PATH, its blocks run in order in one shell session, each one's
output what the README shows; then docs/testing-a-policy.md's blocks in the same folder, which
the guide leaves ready for them (the .NET ones too, which only this test runs: they take the
assembly the guide unpacks from the NuGet package).

Usage: check_testing_guide.py BUILD_DIR REPOSITORY
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "docs"))
from doc_session import run_session  # noqa: E402


def published_files(build: pathlib.Path, release: pathlib.Path) -> list:
    """What the release publishes beside its archives: the install's packages/ folder."""
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(release)], check=True,
                   stdout=subprocess.DEVNULL)
    return sorted((release / "packages").iterdir())


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, repository = pathlib.Path(argv[1]).resolve(), pathlib.Path(argv[2]).resolve()
    with tempfile.TemporaryDirectory() as folder:
        scratch = pathlib.Path(folder)
        work = scratch / "host-tests"
        work.mkdir()
        for published in published_files(build, scratch / "release"):
            shutil.copy(published, work)
        # Nothing of this build or checkout: the system's own tools, a home of its own.
        (scratch / "home").mkdir()
        env = {"PATH": "/usr/bin:/bin", "HOME": str(scratch / "home"), "LANG": "C.UTF-8",
               "PIP_CONFIG_FILE": os.devnull, "PIP_NO_INDEX": "1", "PIP_DISABLE_PIP_VERSION_CHECK": "1",
               "PYTHONDONTWRITEBYTECODE": "1", "PYTHONNOUSERSITE": "1", "TMPDIR": str(scratch)}
        problems = run_session([(repository / "README.md", "release_testing_guide"),
                                (repository / "docs" / "testing-a-policy.md",
                                 ("policy_against_events", "release_testing_guide"))], work, env)
    for problem in problems:
        print("FAIL %s" % problem)
    if not problems:
        print("ok   the README's testing guide and docs/testing-a-policy.md run as written from the published files")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
