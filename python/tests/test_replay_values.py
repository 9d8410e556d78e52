"""The package over the replay library: every published reference value, the texts decoded."""

from __future__ import annotations

import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path
from typing import List, Optional

from orv_native_support import BindingValue, Component, DisplayText, MachineValues, NativeSupport
from orv_native_support._report import results_object

from .support import expected_values, reference_cases, replay_library, snapshot_path

DATA = Path(__file__).resolve().parent / "data"


def _hex(value: Optional[BindingValue]) -> Optional[str]:
    return None if value is None else value.hex


def _raw_hex(text: DisplayText) -> Optional[str]:
    return None if text.raw is None else text.raw.hex()


class ReferenceCasesTest(unittest.TestCase):
    support: NativeSupport

    @classmethod
    def setUpClass(cls) -> None:
        cls.support = NativeSupport(replay_library())

    def test_is_the_replay_library(self) -> None:
        self.assertTrue(self.support.is_replay)

    def test_every_published_value_in_one_call(self) -> None:
        for case in reference_cases():
            with self.subTest(case):
                self.support.load_snapshot(snapshot_path(case))
                # The reference files hold what --json prints: the package's own form of the values.
                published = results_object(self.support.read_all())
                expected = expected_values(case)
                self.assertEqual({name: published[name] for name in expected}, expected)

    def test_every_published_value_alone(self) -> None:
        singles = {
            "GetDisplayComputerName": lambda: _raw_hex(self.support.computer_name()),
            "GetDisplayLocalIpV4": lambda: _raw_hex(self.support.local_ipv4()),
            "GetDisplayUserName": lambda: _raw_hex(self.support.user_name()),
            "IsVirtualMachine": self.support.virtual_machine_flag,
        }
        for component in Component:
            singles[component.export_name] = lambda c=component: _hex(self.support.binding(c))
        for case in reference_cases():
            self.support.load_snapshot(snapshot_path(case))
            for name, value in expected_values(case).items():
                with self.subTest(case=case, export=name):
                    self.assertEqual(singles[name](), value)

    def test_decoded_texts_and_flag(self) -> None:
        # (snapshot, computer name, IPv4 text, user name, under a hypervisor)
        rows = [
            (snapshot_path("office-desktop"), "DESK-0042", "10.1.2.42", "alice", False),
            (snapshot_path("code-page-1252-names"), "B\u00dcRO-7", "", "J\u00fcrgen\u20ac", False),
            (snapshot_path("windows2000-legacy-key"), "W2K", "", "Administrator", True),
            (snapshot_path("nothing-readable"), "", "", "", False),
            (snapshot_path("user-name-32-characters"), None, None, "", None),
            (DATA / "display-texts-1252.snapshot.json", "PC\u008d2", None, "\u0081ber", None),
            (DATA / "display-texts-utf8.snapshot.json", "PC-\ufffd", None, "J\u00fcrgen", None),
        ]
        for snapshot, computer, address, user, hypervisor in rows:
            with self.subTest(snapshot.name):
                self.support.load_snapshot(snapshot)
                if computer is not None:
                    self.assertEqual(self.support.computer_name().text, computer)
                if address is not None:
                    self.assertEqual(self.support.local_ipv4().text, address)
                self.assertEqual(self.support.user_name().text, user)
                if hypervisor is not None:
                    self.assertIs(self.support.is_virtual_machine(), hypervisor)

    def test_ascii_texts_need_no_code_page(self) -> None:
        # The replay library ends the process when asked for a section the snapshot lacks, so
        # the read runs in a child: a plain ASCII name must not ask for the code page at all.
        script = ("import sys\n"
                  "from orv_native_support import NativeSupport\n"
                  "support = NativeSupport(sys.argv[1])\n"
                  "support.load_snapshot(sys.argv[2])\n"
                  "print(support.user_name().text, support.computer_name().text)\n")
        child = subprocess.run(
            [sys.executable, "-c", script, str(replay_library()), str(DATA / "display-texts-no-code-page.snapshot.json")],
            capture_output=True, text=True, timeout=60)
        self.assertEqual((child.returncode, child.stdout, child.stderr), (0, "alice DESK-0042\n", ""))

    def test_code_page_follows_the_snapshot(self) -> None:
        self.support.load_snapshot(DATA / "display-texts-utf8.snapshot.json")
        self.assertEqual(self.support.ansi_code_page(), 65001)
        self.support.load_snapshot(DATA / "display-texts-1252.snapshot.json")
        self.assertEqual(self.support.ansi_code_page(), 1252)

    def test_rejected_snapshot_keeps_the_machine_loaded_before(self) -> None:
        self.support.load_snapshot(snapshot_path("office-desktop"))
        with tempfile.TemporaryDirectory() as folder:
            bad = Path(folder) / "bad.json"
            bad.write_text('{"snapshot": 2}', encoding="utf-8")
            for path in (bad, Path(folder) / "missing.json"):
                with self.subTest(path.name):
                    with self.assertRaises(ValueError) as raised:
                        self.support.load_snapshot(path)
                    self.assertTrue(str(raised.exception))
        self.assertEqual(self.support.user_name().text, "alice")

    def test_threads_see_what_one_thread_sees(self) -> None:
        self.support.load_snapshot(snapshot_path("office-desktop"))
        alone = self.support.read_all()
        seen: List[MachineValues] = []
        errors: List[BaseException] = []

        def read() -> None:
            try:
                for _ in range(5):
                    seen.append(self.support.read_all())
            except BaseException as error:  # noqa: B902 - handed to the main thread
                errors.append(error)

        threads = [threading.Thread(target=read) for _ in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(errors, [])
        self.assertEqual(seen, [alone] * 40)


if __name__ == "__main__":
    unittest.main()
