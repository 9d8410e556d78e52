"""The shared surface table (reference/surface/cases.json), which the .NET package's tests run
too: the same values, flags, "no value", code pages and messages from both packages."""

from __future__ import annotations

import ctypes
import tempfile
import unittest
from pathlib import Path
from typing import Any, Callable, Dict, Optional

from orv_native_support import (BindingValue, Component, DisplayText, MachineValues, NativeSupport,
                                NativeSupportError, parse_binding_values, read_stored_file)

from .support import (SURFACE_TABLE, expected_values, package_form, replay_library, stand_in_library,
                      surface_table)

DISPLAY_READS: Dict[str, Callable[[NativeSupport], Optional[DisplayText]]] = {
    "GetDisplayComputerName": NativeSupport.computer_name,
    "GetDisplayLocalIpV4": NativeSupport.local_ipv4,
    "GetDisplayUserName": NativeSupport.user_name,
}


def binding_form(value: Optional[BindingValue]) -> Optional[str]:
    return None if value is None else value.hex


def display_form(text: Optional[DisplayText]) -> Optional[Dict[str, Any]]:
    return None if text is None else {"bytes": text.raw.hex(), "text": text.text, "codePage": text.code_page}


def flag_form(flag: int) -> Dict[str, Any]:
    return {"flag": flag, "isVirtualMachine": flag != 0}


def read_alone(support: NativeSupport, export: str) -> Any:
    """One export's value, read by the package's single read for it, in the table's form."""
    if export == "IsVirtualMachine":
        return flag_form(support.virtual_machine_flag())
    if export in DISPLAY_READS:
        return display_form(DISPLAY_READS[export](support))
    return binding_form(support.binding(Component(export)))


def read_all_form(values: MachineValues) -> Dict[str, Any]:
    form: Dict[str, Any] = {c.export_name: binding_form(v) for c, v in values.bindings.items()}
    form["GetDisplayComputerName"] = display_form(values.computer_name)
    form["GetDisplayLocalIpV4"] = display_form(values.local_ipv4)
    form["GetDisplayUserName"] = display_form(values.user_name)
    form["IsVirtualMachine"] = flag_form(values.virtual_machine_flag)
    assert values.is_virtual_machine is form["IsVirtualMachine"]["isVirtualMachine"]
    return form


class StandIn:
    """The stand-in library, scripted through a handle of the test's own to the loaded file."""

    def __init__(self, path: Path) -> None:
        self._library = ctypes.CDLL(str(path))
        self._library.OrvStandInScript.argtypes = [ctypes.c_char_p]
        self._library.OrvStandInScript.restype = ctypes.c_int
        self._library.OrvStandInCalls.argtypes = [ctypes.c_char_p]
        self._library.OrvStandInCalls.restype = ctypes.c_int

    def script(self, text: str) -> None:
        if self._library.OrvStandInScript(text.encode("ascii")) != 0:
            raise AssertionError(f"the stand-in cannot read the script {text!r}")

    def calls(self, export: str) -> int:
        return int(self._library.OrvStandInCalls(export.encode("ascii")))


ALL_EXPORTS = [c.export_name for c in Component] + list(DISPLAY_READS) + ["IsVirtualMachine"]


class SurfaceTableTest(unittest.TestCase):
    table: Dict[str, Any]

    @classmethod
    def setUpClass(cls) -> None:
        cls.table = surface_table()

    def message(self, name: str, **fields: str) -> str:
        text: str = self.table["messages"][name]
        return text.format(**fields)

    def test_reads_over_the_replay_build(self) -> None:
        support = NativeSupport(library=replay_library())
        for row in self.table["reads"]:
            with self.subTest(row["name"]):
                support.load_snapshot(SURFACE_TABLE.parent / row["snapshot"])
                self.assertEqual({e: read_alone(support, e) for e in row["values"]}, row["values"])
                if row["readAll"]:
                    self.assertEqual(list(row["values"]), ALL_EXPORTS)
                    self.assertEqual(read_all_form(support.read_all()), row["values"])

    def test_reads_are_the_published_values(self) -> None:
        # The table's rows over reference cases stay what orvprobe publishes for them.
        for row in self.table["reads"]:
            snapshot = (SURFACE_TABLE.parent / row["snapshot"]).resolve()
            if snapshot.parent.name != "cases":
                continue
            published = package_form(expected_values(snapshot.name[: -len(".snapshot.json")]))
            with self.subTest(row["name"]):
                for export, value in row["values"].items():
                    if isinstance(value, dict) and "bytes" in value:
                        value = value["bytes"]
                    elif isinstance(value, dict):
                        value = value["flag"]
                    self.assertEqual(value, published[export], export)

    def test_stand_in(self) -> None:
        library = stand_in_library()
        support = NativeSupport(library=library)
        stand_in = StandIn(library)
        for row in self.table["standIn"]:
            with self.subTest(row["name"]):
                stand_in.script(row["script"])
                read_all = row["read"] == "readAll"
                if "error" in row:
                    with self.assertRaises(NativeSupportError) as raised:
                        support.read_all() if read_all else read_alone(support, row["read"])
                    self.assertEqual(str(raised.exception), self.message(row["error"], export=row["export"]))
                else:
                    got = read_all_form(support.read_all()) if read_all else {row["read"]: read_alone(support, row["read"])}
                    self.assertEqual({e: got[e] for e in row["values"]}, row["values"])
                if read_all and "error" not in row:
                    self.assertEqual({e: stand_in.calls(e) for e in ALL_EXPORTS}, dict.fromkeys(ALL_EXPORTS, 1))
                elif not read_all:
                    self.assertEqual(stand_in.calls(row["read"]), 1)

    def test_stored_texts(self) -> None:
        with tempfile.TemporaryDirectory() as folder:
            for row in self.table["storedTexts"]:
                text = row["byte"] * row["count"]
                path = Path(folder) / "stored.txt"
                path.write_bytes(text.encode("ascii"))
                for name, read in (("bytes", lambda: parse_binding_values(text.encode("ascii"))),
                                   ("string", lambda: parse_binding_values(text)),
                                   ("file", lambda: read_stored_file(path))):
                    with self.subTest(row["name"], given_as=name):
                        with self.assertRaises(ValueError) as raised:
                            read()
                        prefix = f"{path}: " if name == "file" else ""
                        self.assertEqual(str(raised.exception), prefix + row["message"])


if __name__ == "__main__":
    unittest.main()
