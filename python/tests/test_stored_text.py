"""The stored text form: the exact bytes written, and the strict reader's first complaint."""

from __future__ import annotations

import unittest

from orv_native_support import BindingValue, BindingValues, format_binding_values, parse_binding_values

# The office desktop's values (reference/cases/office-desktop.expected.json), the hard drive
# and the board taken out so that "none" is written too.
OFFICE_DESKTOP_STORED = (
    "orv-binding-values 1\n"
    "GetBindingBios 658a6fd38cbb95a1820add726bf1c6475058c45910ef70edf4df9a5c219e4d34\n"
    "GetBindingHardDrive none\n"
    "GetBindingMacAddress 2f116c2935e834b5e0710e1b1b3f1265f5be0243beb79d96ba275bdddbe2c8a7\n"
    "GetBindingMotherBoard none\n"
    "GetBindingProcessor 5a6962f2b14a05ca8d047897d3ecd3b757ff69cf34273d9e0f1640db8baaf2db\n"
    "GetBindingUserName bfebef88e4b36874ee26f324129bd28f8cd0d04a683aa6b5f58a43b320bb7c5c\n"
    "GetBindingVideo 807369813ab438ac05a6b18402fd781c4845aed8493567cb208fc0b540627fa1\n"
    "GetBindingWindows e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5\n"
)
HEX_A = "00" * 31 + "ff"


def _value(hex_digits: str) -> BindingValue:
    return BindingValue(bytes.fromhex(hex_digits))


def _lines(*replacements: str) -> str:
    """The office desktop text with lines replaced: "N:text" puts text in line N, "N:" drops it."""
    lines = OFFICE_DESKTOP_STORED.split("\n")[:-1]
    for replacement in replacements:
        number, text = replacement.split(":", 1)
        lines[int(number) - 1] = text
    return "".join(line + "\n" for line in lines if line)


class FormatTest(unittest.TestCase):
    def test_values_and_none_in_ordinal_order(self) -> None:
        values = BindingValues(
            bios=_value("658a6fd38cbb95a1820add726bf1c6475058c45910ef70edf4df9a5c219e4d34"),
            mac_address=_value("2f116c2935e834b5e0710e1b1b3f1265f5be0243beb79d96ba275bdddbe2c8a7"),
            processor=_value("5a6962f2b14a05ca8d047897d3ecd3b757ff69cf34273d9e0f1640db8baaf2db"),
            user_name=_value("bfebef88e4b36874ee26f324129bd28f8cd0d04a683aa6b5f58a43b320bb7c5c"),
            video=_value("807369813ab438ac05a6b18402fd781c4845aed8493567cb208fc0b540627fa1"),
            windows=_value("e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5"),
        )
        self.assertEqual(format_binding_values(values), OFFICE_DESKTOP_STORED)

    def test_reads_back_to_the_same_values_and_bytes(self) -> None:
        values = parse_binding_values(OFFICE_DESKTOP_STORED.encode("ascii"))
        self.assertIsNone(values.hard_drive)
        self.assertEqual(values.windows, _value("e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5"))
        self.assertEqual(format_binding_values(values), OFFICE_DESKTOP_STORED)


# (name, text, message): each the first problem the reader must name.
REJECTED = [
    ("empty", "", "line 1: the text is empty"),
    ("carriage return on line 3", _lines("3:GetBindingHardDrive none\r"),
     "line 3: byte 0x0D is not allowed (printable ASCII and LF only)"),
    ("byte problem wins over a bad header", "orv\tbinding", "line 1: byte 0x09 is not allowed (printable ASCII and LF only)"),
    ("non-ASCII text as its UTF-8 bytes", _lines("6:GetBindingProcessor \u00e9"),
     "line 6: byte 0xC3 is not allowed (printable ASCII and LF only)"),
    ("no final newline", OFFICE_DESKTOP_STORED[:-1], "line 9: the last line does not end with a newline"),
    ("only a header without newline", "orv-binding-values 1", "line 1: the last line does not end with a newline"),
    ("version 2", _lines("1:orv-binding-values 2"), 'line 1: version "2" is not supported (this reader knows version 1)'),
    ("version with trailing space", _lines("1:orv-binding-values 1 "),
     'line 1: version "1 " is not supported (this reader knows version 1)'),
    ("other header", _lines("1:orv-binding-value 1"), 'line 1: expected "orv-binding-values 1"'),
    ("empty first line", "\n", 'line 1: expected "orv-binding-values 1"'),
    ("header only", "orv-binding-values 1\n", 'line 2: expected "GetBindingBios <value>", found the end of the text'),
    ("cut after line 5", "".join(OFFICE_DESKTOP_STORED.splitlines(keepends=True)[:5]),
     'line 6: expected "GetBindingProcessor <value>", found the end of the text'),
    ("names swapped", _lines("2:GetBindingHardDrive none", "3:GetBindingBios none"),
     'line 2: expected "GetBindingBios <value>"'),
    ("two spaces before the value", _lines("4:GetBindingMacAddress  none"), 'line 4: expected "GetBindingMacAddress <value>"'),
    ("name without value", _lines("5:GetBindingMotherBoard "), 'line 5: expected "GetBindingMotherBoard <value>"'),
    ("name alone", _lines("5:GetBindingMotherBoard"), 'line 5: expected "GetBindingMotherBoard <value>"'),
    ("name in other case", _lines("8:getbindingvideo none"), 'line 8: expected "GetBindingVideo <value>"'),
    ("uppercase hex", _lines("9:GetBindingWindows " + "E4" * 32),
     "line 9: GetBindingWindows: the value is neither 64 lowercase hex digits nor none"),
    ("63 digits", _lines("9:GetBindingWindows " + HEX_A[:-1]),
     "line 9: GetBindingWindows: the value is neither 64 lowercase hex digits nor none"),
    ("65 digits", _lines("9:GetBindingWindows " + HEX_A + "0"),
     "line 9: GetBindingWindows: the value is neither 64 lowercase hex digits nor none"),
    ("None capitalised", _lines("7:GetBindingUserName None"),
     "line 7: GetBindingUserName: the value is neither 64 lowercase hex digits nor none"),
    ("a tenth line", OFFICE_DESKTOP_STORED + "GetDisplayUserName none\n", "line 10: unexpected line after the last value"),
    ("an empty tenth line", OFFICE_DESKTOP_STORED + "\n", "line 10: unexpected line after the last value"),
    # The size is judged first, on the bytes: 64 KiB of text in fewer characters is too large.
    ("a stored text padded past 64 KiB", OFFICE_DESKTOP_STORED + " " * (65537 - len(OFFICE_DESKTOP_STORED)),
     "larger than 64 KiB, not a stored text"),
    ("64 KiB and one byte in fewer characters", "\u00e9" * 32768 + "x", "larger than 64 KiB, not a stored text"),
]


class RejectedTextTest(unittest.TestCase):
    def test_first_problem_named(self) -> None:
        for name, text, message in REJECTED:
            for given in (text, text.encode("utf-8")):
                with self.subTest(name, given_as=type(given).__name__):
                    with self.assertRaises(ValueError) as raised:
                        parse_binding_values(given)
                    self.assertEqual(str(raised.exception), message)


if __name__ == "__main__":
    unittest.main()
