"""COM around the board and firmware reads: entered when missing, left as found."""

from __future__ import annotations

import ctypes
import unittest
from typing import List

from orv_native_support import Component, NativeSupport
from orv_native_support._com import S_FALSE, S_OK, com_for_this_thread

from .support import replay_library, snapshot_path

# HRESULTs as CoInitializeEx returns them through ctypes (restype c_long, 32 bits on Windows):
# signed. Written here from the documented numbers, not taken from the package's constants, so
# that a constant written as the unsigned 0x80010106 is caught.
RPC_E_CHANGED_MODE = ctypes.c_int32(0x80010106).value
E_OUTOFMEMORY = -2147024882  # 0x8007000E
E_INVALIDARG = -2147024809   # 0x80070057


class StandInApartment:
    """Answers CoInitializeEx with a scripted HRESULT and writes down every call."""

    def __init__(self, answer: int) -> None:
        self.answer = answer
        self.calls: List[str] = []

    def initialize_multithreaded(self) -> int:
        self.calls.append("CoInitializeEx")
        return self.answer

    def uninitialize(self) -> None:
        self.calls.append("CoUninitialize")


class ComScopeTest(unittest.TestCase):
    def test_thread_state_left_as_found(self) -> None:
        rows = [
            ("no COM yet", S_OK, ["CoInitializeEx", "call", "CoUninitialize"]),
            ("already in the MTA", S_FALSE, ["CoInitializeEx", "call", "CoUninitialize"]),
            ("in an STA", RPC_E_CHANGED_MODE, ["CoInitializeEx", "call"]),
            # Any success code is an initialisation the thread now holds: raising there would
            # leave it in the MTA for good.
            ("another success code", 2, ["CoInitializeEx", "call", "CoUninitialize"]),
        ]
        for name, answer, calls in rows:
            with self.subTest(name):
                apartment = StandInApartment(answer)
                with com_for_this_thread(apartment):
                    apartment.calls.append("call")
                self.assertEqual(apartment.calls, calls)

    def test_failed_initialisation_is_an_error_not_an_empty_value(self) -> None:
        for answer, text in ((E_OUTOFMEMORY, "0x8007000E"), (E_INVALIDARG, "0x80070057")):
            with self.subTest(text):
                apartment = StandInApartment(answer)
                with self.assertRaisesRegex(OSError, text):
                    with com_for_this_thread(apartment):
                        apartment.calls.append("call")
                self.assertEqual(apartment.calls, ["CoInitializeEx"])

    def test_left_when_the_call_raises(self) -> None:
        # Out of memory in the export arrives as OSError from ctypes; COM must still be left.
        apartment = StandInApartment(S_OK)
        with self.assertRaises(OSError):
            with com_for_this_thread(apartment):
                raise OSError(None, "out of memory", None, -1073741801)
        self.assertEqual(apartment.calls, ["CoInitializeEx", "CoUninitialize"])


class ComAroundWmiReadsTest(unittest.TestCase):
    """Only the two WMI exports go through the seam, each once around both of its calls."""

    def test_which_reads_enter_com(self) -> None:
        apartment = StandInApartment(S_OK)
        support = NativeSupport(replay_library(), com_apartment=apartment)
        support.load_snapshot(snapshot_path("office-desktop"))
        for component in Component:
            with self.subTest(component.export_name):
                apartment.calls.clear()
                support.binding(component)
                wmi = component in (Component.BIOS, Component.MOTHER_BOARD)
                self.assertEqual(apartment.calls, ["CoInitializeEx", "CoUninitialize"] if wmi else [])
        apartment.calls.clear()
        support.read_all()
        self.assertEqual(apartment.calls, ["CoInitializeEx", "CoUninitialize"] * 2)

    def test_failed_initialisation_gives_no_value(self) -> None:
        support = NativeSupport(replay_library(), com_apartment=StandInApartment(E_OUTOFMEMORY))
        support.load_snapshot(snapshot_path("office-desktop"))
        with self.assertRaises(OSError):
            support.binding(Component.MOTHER_BOARD)
        self.assertIsNotNone(support.binding(Component.WINDOWS))


if __name__ == "__main__":
    unittest.main()
