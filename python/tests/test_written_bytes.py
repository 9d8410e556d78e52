"""Which bytes an export wrote, told from two differently prefilled buffers."""

from __future__ import annotations

import ctypes
import unittest
from typing import Optional

from orv_native_support import NativeSupportError
from orv_native_support._written_bytes import FIRST_PREFILL, SECOND_PREFILL, read_written

# A binding value holding both prefill bytes: a zeroed buffer, or one prefill alone, would take
# them for bytes left alone.
VALUE = bytes([FIRST_PREFILL, SECOND_PREFILL, 0]) + bytes(range(29))


def export(first: Optional[bytes], second: Optional[bytes] = None, at: int = 0):  # type: ignore[no-untyped-def]
    """A stand-in export: writes ``first`` at ``at`` on its first call, ``second`` (or ``first``) after."""
    calls = []

    def call(buffer: "ctypes.Array[ctypes.c_ubyte]") -> None:
        data = first if not calls else (second if second is not None else first)
        calls.append(1)
        if data is not None:
            for i, byte in enumerate(data):
                buffer[at + i] = byte

    return call


class WrittenBytesTest(unittest.TestCase):
    def test_values(self) -> None:
        rows = [
            ("binding value with prefill bytes in it", export(VALUE), True, VALUE),
            ("binding left alone", export(None), True, None),
            ("user name with its zero", export(b"alice\x00"), False, b"alice\x00"),
            ("computer name without a zero", export(b"DESK-0042"), False, b"DESK-0042"),
            ("a text of 32 bytes", export(b"u" * 32), False, b"u" * 32),
            ("a text that is one zero", export(b"\x00"), False, b"\x00"),
            ("a text left alone", export(None), False, None),
        ]
        for name, call, binding, written in rows:
            with self.subTest(name):
                self.assertEqual(read_written("Export", call, binding), written)

    def test_misbehaviour_is_an_error(self) -> None:
        rows = [
            ("different bytes on two calls", export(VALUE, bytes(32)), True, "different bytes on two calls"),
            ("a value on one call only", export(VALUE, b""), True, "different bytes on two calls"),
            ("part of a binding value", export(VALUE[:31]), True, "wrote 31 of the 32 bytes"),
            ("a text that does not start the buffer", export(b"abc", at=1), False, "not one run from the start"),
            ("past byte 31", export(b"x", at=32), False, "past byte 31"),
            ("a binding of 33 bytes", export(VALUE + b"\x01"), True, "past byte 31"),
        ]
        for name, call, binding, message in rows:
            with self.subTest(name):
                with self.assertRaisesRegex(NativeSupportError, message):
                    read_written("Export", call, binding)


if __name__ == "__main__":
    unittest.main()
