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
from orv_native_support._report import results_object, results_of

from .support import expected_values, package_form, reference_cases, replay_library, snapshot_path

DATA = Path(__file__).resolve().parent / "data"


def _hex(value: Optional[BindingValue]) -> Optional[str]:
    return None if value is None else value.hex


def _raw_hex(text: Optional[DisplayText]) -> Optional[str]:
    return None if text is None else text.raw.hex()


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
                # The reference files hold what orvprobe --json prints, from which the package's
                # one call per export differs only where a text's terminating zero was written.
                published = results_object(results_of(self.support.read_all()))
                expected = package_form(expected_values(case))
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
            for name, value in package_form(expected_values(case)).items():
                with self.subTest(case=case, export=name):
                    self.assertEqual(singles[name](), value)

    def test_decoded_texts(self) -> None:
        # (snapshot, {read: its text, None for no value}); a read left out is not looked at.
        rows = [
            (snapshot_path("office-desktop"), {"computer": "DESK-0042", "address": "10.1.2.42", "user": "alice"}),
            (snapshot_path("code-page-1252-names"), {"computer": "B\u00dcRO-7", "user": "J\u00fcrgen\u20ac"}),
            (snapshot_path("nothing-readable"), {"computer": None, "address": None, "user": None}),
            (snapshot_path("user-name-32-characters"), {"user": None}),
            (DATA / "display-texts-1252.snapshot.json", {"computer": "PC\u008d2", "user": "\u0081ber"}),
            (DATA / "display-texts-utf8.snapshot.json", {"computer": "PC-\ufffd", "user": "J\u00fcrgen"}),
        ]
        reads = {"computer": self.support.computer_name, "address": self.support.local_ipv4,
                 "user": self.support.user_name}
        for snapshot, texts in rows:
            with self.subTest(snapshot.name):
                self.support.load_snapshot(snapshot)
                for read, text in texts.items():
                    value = reads[read]()
                    self.assertEqual(None if value is None else value.text, text, read)

    def test_a_code_page_for_every_text_and_none_kept_across_machines(self) -> None:
        # The same object, switched between machines of two code pages: each text carries the
        # code page of the machine it came from, whichever read gave it, ASCII or not.
        for snapshot, code_page in ((DATA / "display-texts-utf8.snapshot.json", 65001),
                                    (DATA / "display-texts-1252.snapshot.json", 1252),
                                    (DATA / "display-texts-utf8.snapshot.json", 65001)):
            with self.subTest(snapshot.name):
                self.support.load_snapshot(snapshot)
                self.assertEqual(self.support.ansi_code_page(), code_page)
                alone = self.support.user_name()
                assert alone is not None
                self.assertEqual(alone.code_page, code_page)
        # The replay build holds one machine per process: another object switching it switches
        # it for this one too, which a code page kept by this object would miss.
        other = NativeSupport(library=replay_library())
        other.load_snapshot(DATA / "display-texts-1252.snapshot.json")
        switched = self.support.user_name()
        assert switched is not None
        self.assertEqual((switched.code_page, switched.text), (1252, "\u0081ber"))
        self.support.load_snapshot(snapshot_path("office-desktop"))
        values = self.support.read_all()
        texts = [values.computer_name, values.local_ipv4, values.user_name,
                 self.support.computer_name(), self.support.local_ipv4(), self.support.user_name()]
        self.assertEqual({t.code_page for t in texts if t is not None}, {1252})

    def test_display_texts_need_only_their_own_sections(self) -> None:
        # The replay build ends the process when asked for a section the snapshot lacks, so the
        # read runs in a child: the names without a recorded code page are read and decoded.
        script = ("import sys\n"
                  "from orv_native_support import NativeSupport\n"
                  "support = NativeSupport(library=sys.argv[1])\n"
                  "support.load_snapshot(sys.argv[2])\n"
                  "user, computer = support.user_name(), support.computer_name()\n"
                  "print(user.text, user.code_page, computer.text, computer.code_page)\n")
        rows = [(DATA / "display-texts-no-code-page.snapshot.json", "alice 1252 DESK-0042 1252\n")]
        for snapshot, printed in rows:
            with self.subTest(snapshot.name):
                child = subprocess.run([sys.executable, "-c", script, str(replay_library()), str(snapshot)],
                                       capture_output=True, text=True, timeout=60)
                self.assertEqual((child.returncode, child.stdout, child.stderr), (0, printed, ""))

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
