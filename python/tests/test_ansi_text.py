"""Display texts decoded as Windows' MultiByteToWideChar decodes them, never raising."""

from __future__ import annotations

import json
import unittest
from typing import Any, Dict, List

from orv_native_support._ansi_text import decode_ansi, text_before_zero

from .support import DECODING_TABLE


def decoding_rows() -> List[Dict[str, Any]]:
    """The shared table of decoded display texts, which the .NET package's tests read too."""
    with open(DECODING_TABLE, encoding="utf-8") as file:
        rows: List[Dict[str, Any]] = json.load(file)["rows"]
    return rows


class DecodeTest(unittest.TestCase):
    def test_shared_table(self) -> None:
        for row in decoding_rows():
            with self.subTest(row["name"]):
                # The row's text, or the one it says CPython gives.
                text = row.get("runtimes", {}).get("python", row["text"])
                self.assertEqual(decode_ansi(bytes.fromhex(row["bytes"]), row["codePage"]), text)

    def test_other_code_pages_never_raise(self) -> None:
        for code_page in (932, 1251, 437, 12345):
            with self.subTest(code_page=code_page):
                self.assertIsInstance(decode_ansi(bytes(range(1, 256)), code_page), str)

    def test_text_ends_at_its_first_zero(self) -> None:
        rows = [(b"alice\x00", b"alice"), (b"DESK-0042", b"DESK-0042"), (b"\x00\x41", b""), (b"a" * 32, b"a" * 32)]
        for written, text in rows:
            with self.subTest(written=written):
                self.assertEqual(text_before_zero(written), text)


if __name__ == "__main__":
    unittest.main()
