"""Display texts decoded from the ANSI code page they were written in, as Windows decodes them.

Decoding never raises: a display text is shown to people, and a byte the code page has no
character for must not cost the host its other values.
"""

from __future__ import annotations

import codecs
from typing import Dict

WINDOWS_1252 = 1252
UTF_8 = 65001


def _windows_1252_translation() -> Dict[int, str]:
    # MultiByteToWideChar with code page 1252 maps the five bytes the code page leaves unassigned
    # (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 controls of the same number, where Python's cp1252
    # codec rejects them; every other byte decodes alike in both. Bytes decoded as Latin-1 are
    # the code points of the same number, so only 0x80 to 0x9F need translating.
    table = {}
    for byte in range(0x80, 0xA0):
        try:
            table[byte] = bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            table[byte] = chr(byte)
    return table


_WINDOWS_1252 = _windows_1252_translation()


def text_before_zero(written: bytes) -> bytes:
    """The bytes of a display text: those before its first zero (all of them without one)."""
    return written.split(b"\0", 1)[0]


def decode_ansi(data: bytes, code_page: int) -> str:
    """``data`` decoded from Windows code page ``code_page``, with U+FFFD for what is not text."""
    if data.isascii():
        # Every ANSI code page reads ASCII alike.
        return data.decode("ascii")
    if code_page == WINDOWS_1252:
        return data.decode("latin-1").translate(_WINDOWS_1252)
    if code_page == UTF_8:
        return data.decode("utf-8", "replace")
    try:
        codec = codecs.lookup(f"cp{code_page}")
    except LookupError:
        # A code page Python has no codec for: ASCII is common to every ANSI code page.
        return data.decode("ascii", "replace")
    return codec.decode(data, "replace")[0]
