"""The shared table of comparison cases (reference/comparison/cases.json), read as orvprobe,
the .NET package and this package all read it: the same texts, states, policies and messages."""

from __future__ import annotations

import json
import tempfile
import unittest
from pathlib import Path
from typing import Any, Dict

from orv_native_support import NativeSupport, Policy, compare, format_binding_values, parse_binding_values

from .support import COMPARISON_TABLE, replay_library
from .test_command_line import run_probe, run_replayed


def load_table() -> Dict[str, Any]:
    with open(COMPARISON_TABLE, encoding="utf-8") as file:
        table: Dict[str, Any] = json.load(file)
    return table


class SharedTableTest(unittest.TestCase):
    table: Dict[str, Any]

    @classmethod
    def setUpClass(cls) -> None:
        cls.table = load_table()

    def setUp(self) -> None:
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def stored_file(self, text: str) -> str:
        path = Path(self.folder.name) / "stored.txt"
        path.write_bytes(text.encode("utf-8"))
        return str(path)

    def test_accepted(self) -> None:
        support = NativeSupport(replay_library())
        for case in self.table["accepted"]:
            with self.subTest(case["name"]):
                stored = parse_binding_values(case["stored"])
                self.assertEqual(format_binding_values(stored), case["stored"])
                support.load_snapshot(COMPARISON_TABLE.parent / case["snapshot"])
                comparison = compare(stored, support.bindings())
                self.assertEqual(dict(comparison.as_names()), case["states"])
                for policy in case["policies"]:
                    self.assertIs(Policy(policy["minimumEqual"], policy["required"]).is_satisfied_by(comparison),
                                  policy["satisfied"], policy)

    def test_accepted_on_the_command_line_as_orvprobe(self) -> None:
        for case in self.table["accepted"]:
            snapshot = str(COMPARISON_TABLE.parent / case["snapshot"])
            stored = self.stored_file(case["stored"])
            for json_flag in ([], ["--json"]):
                with self.subTest(case["name"], json=bool(json_flag)):
                    status, out, err = run_replayed(snapshot, "--match", stored, *json_flag)
                    probe_status, probe_out, _ = run_probe("--replay", snapshot, "--match", stored, *json_flag)
                    self.assertEqual((status, err), (probe_status, ""))
                    if json_flag:
                        self.assertEqual(json.loads(out), json.loads(probe_out))
                    else:
                        self.assertEqual(out.encode("ascii"), probe_out)

    def test_rejected(self) -> None:
        for case in self.table["rejected"]:
            for given in (case["text"], case["text"].encode("utf-8")):
                with self.subTest(case["name"], given_as=type(given).__name__):
                    with self.assertRaises(ValueError) as raised:
                        parse_binding_values(given)
                    self.assertEqual(str(raised.exception), case["message"])

    def test_rejected_on_the_command_line_as_orvprobe(self) -> None:
        snapshot = str(COMPARISON_TABLE.parent / "../cases/office-desktop.snapshot.json")
        for case in self.table["rejected"]:
            stored = self.stored_file(case["text"])
            with self.subTest(case["name"]):
                status, out, err = run_replayed(snapshot, "--match", stored)
                probe_status, probe_out, probe_err = run_probe("--replay", snapshot, "--match", stored)
                self.assertEqual((status, out), (1, ""))
                self.assertEqual((probe_status, probe_out), (1, b""))
                self.assertEqual(err, f"orv_native_support: {stored}: {case['message']}\n")
                self.assertEqual(probe_err.decode("utf-8"), f"orvprobe: {stored}: {case['message']}\n")

    def test_invalid_policies(self) -> None:
        for case in self.table["invalidPolicies"]:
            with self.subTest(case["message"], required=case["required"]):
                with self.assertRaises(ValueError) as raised:
                    Policy(case["minimumEqual"], case["required"])
                self.assertEqual(str(raised.exception), case["message"])


if __name__ == "__main__":
    unittest.main()
