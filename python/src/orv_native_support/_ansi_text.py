"""Display texts decoded from the ANSI code page they were written in, as Windows decodes them.

Decoding never raises: a display text is shown to people, and a byte the code page has no
character for must not cost the host its other values.

Code pages 1252 and 65001 are decoded by rule. The other Windows code pages are split into
characters here, as MultiByteToWideChar splits them (a lead byte and the byte after it are one
character in the double-byte code pages 932, 936, 949 and 950), and each character is decoded by
Python's codec for the code page. What Windows gives as its default character for bytes that are
no character (U+30FB in 932, '?' elsewhere), and the private-use characters it gives for
user-defined characters and for bytes the code page leaves unassigned, read as U+FFFD: "not
decoded", on every runtime alike (reference/decoding/README.md).
"""

from __future__ import annotations

import codecs
from typing import Callable, Dict, NamedTuple, Optional, Tuple

WINDOWS_1252 = 1252
UTF_8 = 65001
REPLACEMENT = "\ufffd"

Range = Tuple[int, int]


class DoubleByte(NamedTuple):
    """How a double-byte code page is laid out: which bytes lead a pair, which may follow."""

    leads: Tuple[Range, ...]
    trails: Tuple[Range, ...]
    # Lead and trail ranges of the user-defined characters, private use for Windows.
    user_defined: Tuple[Tuple[Range, Range], ...]
    # The one byte from 0x80 on besides the lead bytes that is a character of its own (0x80) and
    # what it is, and the range of the other single-byte characters (the halfwidth katakana of 932).
    byte_80: str
    singles: Tuple[Range, ...] = ()


_DOUBLE_BYTE: Dict[int, DoubleByte] = {
    932: DoubleByte(((0x81, 0x9F), (0xE0, 0xFC)), ((0x40, 0x7E), (0x80, 0xFC)),
                    (((0xF0, 0xF9), (0x40, 0xFC)),), "\u0080", ((0xA1, 0xDF),)),
    # Python's codec for 936 is GBK, which lacks Windows' euro sign at 0x80.
    936: DoubleByte(((0x81, 0xFE),), ((0x40, 0x7E), (0x80, 0xFE)),
                    (((0xAA, 0xAF), (0xA1, 0xFE)), ((0xF8, 0xFE), (0xA1, 0xFE)), ((0xA1, 0xA7), (0x40, 0xA0))), "\u20ac"),
    949: DoubleByte(((0x81, 0xFE),), ((0x41, 0x5A), (0x61, 0x7A), (0x81, 0xFE)),
                    (((0xC9, 0xC9), (0xA1, 0xFE)), ((0xFE, 0xFE), (0xA1, 0xFE))), "\u0080"),
    950: DoubleByte(((0x81, 0xFE),), ((0x40, 0x7E), (0xA1, 0xFE)),
                    (((0x81, 0xA0), (0x40, 0xFE)), ((0xC6, 0xC6), (0xA1, 0xFE)), ((0xC7, 0xC8), (0x40, 0xFE)),
                     ((0xFA, 0xFE), (0x40, 0xFE))), "\u0080"),
}

# Characters Windows has that Python's codecs lack: U+05BA HEBREW POINT HOLAM HASER FOR VAV.
_ADDED: Dict[int, Dict[bytes, str]] = {1255: {b"\xca": "\u05ba"}}

# The bytes from 0xA0 on that single-byte code pages leave unassigned (private use for Windows):
# U+FFFD whatever a runtime's own table makes of them.
_UNASSIGNED: Dict[int, Tuple[Range, ...]] = {
    874: ((0xDB, 0xDE), (0xFC, 0xFF)),
    1253: ((0xAA, 0xAA), (0xD2, 0xD2), (0xFF, 0xFF)),
    1255: ((0xD9, 0xDF), (0xFB, 0xFC), (0xFF, 0xFF)),
    1257: ((0xA1, 0xA1), (0xA5, 0xA5)),
}

_CODEC_NAMES: Dict[int, str] = {936: "gbk"}


def _within(value: int, ranges: Tuple[Range, ...]) -> bool:
    return any(first <= value <= last for first, last in ranges)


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


def _decoder(code_page: int) -> Optional[Callable[[bytes], Optional[str]]]:
    """One character's bytes to its text by Python's codec, None where it has none."""
    try:
        codec = codecs.lookup(_CODEC_NAMES.get(code_page, f"cp{code_page}"))
    except LookupError:
        return None
    added = _ADDED.get(code_page, {})

    def decode(character: bytes) -> Optional[str]:
        if character in added:
            return added[character]
        try:
            text = codec.decode(character, "strict")[0]
        except UnicodeDecodeError:
            return None
        # One character, neither the codec's own stand-in nor a private-use one.
        if len(text) != 1 or text in ("?", REPLACEMENT) or "\ue000" <= text <= "\uf8ff":
            return None
        return text

    return decode


def _single_byte(byte: int, decode: Callable[[bytes], Optional[str]]) -> str:
    text = decode(bytes([byte]))
    if text is not None:
        return text
    # A byte of the 0x80 row the code page leaves unassigned is the C1 control of the same
    # number for Windows; the others it leaves unassigned are private use.
    return chr(byte) if byte <= 0x9F else REPLACEMENT


def _double_byte(data: bytes, layout: DoubleByte, decode: Callable[[bytes], Optional[str]]) -> str:
    text = []
    at = 0
    while at < len(data):
        byte = data[at]
        at += 1
        if byte < 0x80:
            text.append(chr(byte))
        elif _within(byte, layout.leads):
            # A lead byte takes the byte after it, whatever it is, unless the text ends there or
            # it is a zero; a pair that is no character is one U+FFFD.
            if at == len(data) or data[at] == 0:
                text.append(REPLACEMENT)
                continue
            trail = data[at]
            at += 1
            user_defined = any(_within(byte, (leads,)) and _within(trail, (trails,)) for leads, trails in layout.user_defined)
            character = None if user_defined or not _within(trail, layout.trails) else decode(bytes([byte, trail]))
            text.append(REPLACEMENT if character is None else character)
        elif byte == 0x80:
            text.append(layout.byte_80)
        elif _within(byte, layout.singles):
            text.append(decode(bytes([byte])) or REPLACEMENT)
        else:
            text.append(REPLACEMENT)
    return "".join(text)


def decode_ansi(data: bytes, code_page: int) -> str:
    """``data`` decoded from Windows code page ``code_page``, with U+FFFD for what is not text."""
    if data.isascii():
        # Every ANSI code page reads ASCII alike.
        return data.decode("ascii")
    if code_page == WINDOWS_1252:
        return data.decode("latin-1").translate(_WINDOWS_1252)
    if code_page == UTF_8:
        return data.decode("utf-8", "replace")
    decode = _decoder(code_page)
    if decode is None:
        # A code page Python has no codec for: ASCII is common to every ANSI code page.
        return data.decode("ascii", "replace")
    layout = _DOUBLE_BYTE.get(code_page)
    if layout is not None:
        return _double_byte(data, layout, decode)
    unassigned = _UNASSIGNED.get(code_page, ())
    return "".join(
        chr(b) if b < 0x80 else REPLACEMENT if _within(b, unassigned) else _single_byte(b, decode) for b in data)
