"""Display texts decoded as Windows' MultiByteToWideChar decodes them, never raising."""

from __future__ import annotations

import unittest

from orv_native_support._ansi_text import decode_ansi, text_before_zero

# Code page 1252 rows from Microsoft's table for it (the MBTABLE of bestfit1252.txt): the five
# bytes the code page leaves unassigned map to the C1 control of the same number.
CP1252_ROWS = [
    (b"\x81\x8d\x8f\x90\x9d", "\u0081\u008d\u008f\u0090\u009d"),
    (b"\x80", "\u20ac"), (b"\x8a", "\u0160"), (b"\x9f", "\u0178"), (b"\x98", "\u02dc"),
    (b"\xa0\xfc\xff", "\u00a0\u00fc\u00ff"), (b"J\xfcrgen\x80", "J\u00fcrgen\u20ac"),
    (b"", ""),
]
UTF8_ROWS = [
    (b"J\xc3\xbcrgen", "J\u00fcrgen"),
    (b"\xe2\x82", "\ufffd"),                 # a character cut short
    (b"a\xffb", "a\ufffdb"),                 # a byte that starts nothing
    (b"\xf0\x9f\x98\x80", "\U0001f600"),     # four bytes, outside the BMP
    (b"\xf0\x9f\x98A", "\ufffdA"),           # a cut sequence is one U+FFFD, the next byte itself
    # An overlong form, an encoded surrogate and a code point past U+10FFFF: no byte of them starts
    # a character, so each is one U+FFFD (Unicode's recommended practice; the .NET package's too).
    (b"\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80", "\ufffd" * 10),
]


class DecodeTest(unittest.TestCase):
    def test_code_page_1252(self) -> None:
        for data, text in CP1252_ROWS:
            with self.subTest(data=data):
                self.assertEqual(decode_ansi(data, 1252), text)

    def test_every_1252_byte_decodes_to_one_character(self) -> None:
        decoded = decode_ansi(bytes(range(256)), 1252)
        self.assertEqual(len(decoded), 256)
        self.assertEqual(decoded[:128], "".join(map(chr, range(128))))

    def test_utf8(self) -> None:
        for data, text in UTF8_ROWS:
            with self.subTest(data=data):
                self.assertEqual(decode_ansi(data, 65001), text)

    def test_other_code_pages_never_raise(self) -> None:
        for code_page in (932, 1251, 437, 12345):
            with self.subTest(code_page=code_page):
                self.assertIsInstance(decode_ansi(bytes(range(1, 256)), code_page), str)
        self.assertEqual(decode_ansi(b"ab\xff", 12345), "ab\ufffd")

    def test_text_ends_at_its_first_zero(self) -> None:
        rows = [(b"alice\x00", b"alice"), (b"DESK-0042", b"DESK-0042"), (b"\x00\x41", b""), (b"a" * 32, b"a" * 32)]
        for written, text in rows:
            with self.subTest(written=written):
                self.assertEqual(text_before_zero(written), text)


if __name__ == "__main__":
    unittest.main()
