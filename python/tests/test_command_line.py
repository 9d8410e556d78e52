"""``python -m orv_native_support`` against orvprobe: the same output, the same exit statuses."""

from __future__ import annotations

import contextlib
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from typing import List, Tuple, Union

from orv_native_support.__main__ import main

from .support import REPO, expected_values, orvprobe, package_form, reference_cases, replay_library, snapshot_path

# Records the Windows version, both names and the registry: no cpuid, no code page, no WMI.
PARTIAL = str(REPO / "tests" / "fixtures" / "replay" / "recording-without-cpuid.json")
BINDING_EXPORTS = ["GetBindingBios", "GetBindingHardDrive", "GetBindingMacAddress", "GetBindingMotherBoard",
                   "GetBindingProcessor", "GetBindingUserName", "GetBindingVideo", "GetBindingWindows"]


def run_main(*args: str) -> Tuple[int, str, str]:
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        status = main(list(args))
    return status, out.getvalue(), err.getvalue()


def run_replayed(snapshot: Union[str, Path], *args: str) -> Tuple[int, str, str]:
    """The command line over the replay library, on the machine recorded in ``snapshot``."""
    return run_main("--library", str(replay_library()), "--replay", str(snapshot), *args)


def run_probe(*args: str) -> Tuple[int, bytes, bytes]:
    # The probe links its sanitizer run-time itself; the one preloaded into this interpreter
    # under a sanitizer preset would be a second copy.
    environment = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    done = subprocess.run([str(orvprobe()), *args], capture_output=True, env=environment, check=False)
    return done.returncode, done.stdout, done.stderr


def stored_text_of(case: str) -> str:
    """The stored text of a reference case, written here from its published values."""
    values = expected_values(case)
    return "orv-binding-values 1\n" + "".join(f"{name} {values[name] or 'none'}\n" for name in BINDING_EXPORTS)


class ValuesTest(unittest.TestCase):
    def test_json_is_the_probes(self) -> None:
        # The package reads each export once, on a zeroed buffer: a display text is the bytes
        # before its first zero, where the probe's two calls also see a terminating zero written.
        for case in cases_recording_every_export():
            with self.subTest(case):
                snapshot = str(snapshot_path(case))
                status, out, err = run_replayed(snapshot, "--json")
                self.assertEqual((status, err), (0, ""))
                probe_status, probe_out, _ = run_probe("--replay", snapshot, "--json")
                self.assertEqual(probe_status, 0)
                self.assertEqual(json.loads(out), package_form(json.loads(probe_out)))

    def test_table_is_the_probes(self) -> None:
        for case in reference_cases():
            with self.subTest(case):
                snapshot = str(snapshot_path(case))
                status, out, err = run_replayed(snapshot)
                probe_status, probe_out, probe_err = run_probe("--replay", snapshot)
                self.assertEqual((status, err), (probe_status, probe_err.decode("utf-8")))
                self.assertEqual(out.encode("ascii"), probe_out)


class PartialRecordingTest(unittest.TestCase):
    """A recording that left sections out: what orvprobe prints, and its exit status."""

    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.nothing = Path(self.folder.name) / "nothing-recorded.json"
        self.nothing.write_text('{"snapshot": 1, "recorded": []}', encoding="utf-8")
        self.stored = Path(self.folder.name) / "stored.txt"
        self.stored.write_text(stored_text_of("office-desktop"), encoding="ascii")

    def test_values_as_the_probe_prints_them(self) -> None:
        # Over a recording of nothing every export is shown with every section it reads, in the
        # probe's order: the command line's table of sections is the replay build's.
        for snapshot in (PARTIAL, str(self.nothing), str(snapshot_path("office-desktop"))):
            for json_flag in ([], ["--json"]):
                with self.subTest(Path(snapshot).name, json=bool(json_flag)):
                    status, out, err = run_replayed(snapshot, *json_flag)
                    probe_status, probe_out, probe_err = run_probe("--replay", snapshot, *json_flag)
                    self.assertEqual((status, err), (probe_status, probe_err.decode("utf-8")))
                    if json_flag:
                        self.assertEqual(json.loads(out), package_form(json.loads(probe_out)))
                    else:
                        self.assertEqual(out.encode("ascii"), probe_out)

    def test_binding_values_not_recorded_end_with_the_probes_message(self) -> None:
        for snapshot in (PARTIAL, str(self.nothing)):
            for args in (["--store"], ["--match", str(self.stored)], ["--match", str(self.stored), "--json"]):
                with self.subTest(Path(snapshot).name, args=args[0]):
                    status, out, err = run_replayed(snapshot, *args)
                    probe_status, probe_out, probe_err = run_probe("--replay", snapshot, *args)
                    self.assertEqual((probe_status, probe_out), (1, b""))
                    self.assertEqual((status, out), (1, ""))
                    self.assertTrue(probe_err.startswith(b"orvprobe: "), probe_err)
                    self.assertEqual(err, "orv_native_support: " + probe_err.decode("utf-8")[len("orvprobe: "):])


def cases_recording_every_export() -> List[str]:
    return [case for case in reference_cases() if len(expected_values(case)) == 12]


def cases_publishing_every_binding() -> List[str]:
    return [case for case in reference_cases() if set(BINDING_EXPORTS) <= set(expected_values(case))]


class StoreAndMatchTest(unittest.TestCase):
    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def stored_file(self, name: str, content: bytes) -> str:
        path = Path(self.folder.name) / name
        path.write_bytes(content)
        return str(path)

    def test_store_is_the_probes(self) -> None:
        for case in reference_cases():
            with self.subTest(case):
                snapshot = str(snapshot_path(case))
                status, out, err = run_replayed(snapshot, "--store")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(run_probe("--replay", snapshot, "--store"), (0, out.encode("ascii"), b""))

    def test_store_of_a_published_machine(self) -> None:
        for case in cases_publishing_every_binding():
            with self.subTest(case):
                status, out, _ = run_replayed(snapshot_path(case), "--store")
                self.assertEqual((status, out), (0, stored_text_of(case)))

    def test_match(self) -> None:
        office = self.stored_file("office", stored_text_of("office-desktop").encode("ascii"))
        # (stored, snapshot, exit status, states)
        rows = [
            (office, "office-desktop", 0, ["equal"] * 8),
            (office, "nothing-readable", 3, ["gone"] * 7 + ["changed"]),
            (self.stored_file("empty-machine", stored_text_of("nothing-readable").encode("ascii")),
             "windows2000-legacy-key", 3, ["none"] * 4 + ["new", "new", "none", "changed"]),
        ]
        for stored, case, exit_status, states in rows:
            snapshot = str(snapshot_path(case))
            with self.subTest(case=case, stored=Path(stored).name):
                status, out, _ = run_replayed(snapshot, "--match", stored)
                self.assertEqual(status, exit_status)
                self.assertEqual(out, "".join(f"{n} {s}\n" for n, s in zip(BINDING_EXPORTS, states)))
                status, out, _ = run_replayed(snapshot, "--match", stored, "--json")
                self.assertEqual(status, exit_status)
                self.assertEqual(json.loads(out), {"components": dict(zip(BINDING_EXPORTS, states))})
                self.assertEqual(list(json.loads(out)["components"]), BINDING_EXPORTS)

    def test_not_a_stored_text(self) -> None:
        crlf = self.stored_file("crlf", stored_text_of("office-desktop").replace("\n", "\r\n").encode("ascii"))
        rows = [(crlf, f"{crlf}: line 1: byte 0x0D is not allowed (printable ASCII and LF only)"),
                (str(Path(self.folder.name) / "missing"), f"{Path(self.folder.name) / 'missing'}: cannot open the file")]
        for path, message in rows:
            for json_flag in ([], ["--json"]):
                with self.subTest(path=Path(path).name, json=bool(json_flag)):
                    status, out, err = run_replayed(snapshot_path("office-desktop"), "--match", path, *json_flag)
                    self.assertEqual((status, out), (1, ""))
                    self.assertIn(message, err)

    def test_a_file_too_large_is_refused_unread(self) -> None:
        # 200 MB (sparse, so nothing is written to disk) and an endless file: refused as the
        # probe refuses them, after reading at most 64 KiB and a byte.
        large = Path(self.folder.name) / "large"
        with open(large, "wb") as file:
            file.truncate(200 * 1024 * 1024)
        for path in (str(large), "/dev/zero"):
            with self.subTest(path):
                status, out, err = run_replayed(snapshot_path("office-desktop"), "--match", path)
                probe = run_probe("--replay", str(snapshot_path("office-desktop")), "--match", path)
                self.assertEqual((status, out, err), (1, "", f"orv_native_support: {path}: larger than 64 KiB, not a stored text\n"))
                self.assertEqual(probe, (1, b"", f"orvprobe: {path}: larger than 64 KiB, not a stored text\n".encode()))

    def test_rejected_snapshot(self) -> None:
        bad = self.stored_file("bad.json", b'{"snapshot": 2}')
        status, out, err = run_replayed(bad, "--json")
        self.assertEqual((status, out), (1, ""))
        self.assertTrue(err.startswith("orv_native_support: "))


class UsageTest(unittest.TestCase):
    def test_usage_errors(self) -> None:
        rows = [["--store", "--json"], ["--replay", "x.json"], ["--store", "--match", "f"], ["--match"],
                ["--unknown"], ["--library"]]
        for args in rows:
            with self.subTest(args=args):
                status, out, err = run_main(*args)
                self.assertEqual((status, out), (2, ""))
                self.assertIn("usage:", err)


class ProcessTest(unittest.TestCase):
    def test_store_from_a_process_is_lf_only(self) -> None:
        environment = dict(os.environ, PYTHONPATH=str(REPO / "python" / "src"))
        done = subprocess.run([sys.executable, "-m", "orv_native_support", "--library", str(replay_library()),
                               "--replay", str(snapshot_path("office-desktop")), "--store"],
                              capture_output=True, env=environment, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, stored_text_of("office-desktop").encode("ascii"))


if __name__ == "__main__":
    unittest.main()
