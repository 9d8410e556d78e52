#!/usr/bin/env python3
"""Prints the hex of the drive answers used in the case snapshots, so that they can be checked
or extended: ATA identify data (512 bytes) and a storage device descriptor with its serial text.

  drive_bytes.py identify SERIAL [MODEL] [FIRMWARE]
  drive_bytes.py descriptor SERIAL_TEXT

To give a recorded machine another drive serial, `orvprobe --replay machine.json --event
drive-replaced=SERIAL --record after.json` rewrites every answer of the drive at once.
"""
import argparse
import sys


def ata_text(text: str, words: int) -> bytes:
    """An ATA text field: two characters a word, the first in the high byte; words are stored
    low byte first, so each pair appears swapped in the bytes."""
    text = text.ljust(words * 2)
    out = bytearray()
    for i in range(0, words * 2, 2):
        out += bytes([ord(text[i + 1]), ord(text[i])])
    return bytes(out)


def identify(serial: str, model: str = "WDC WD10EZEX-08WN4A0", firmware: str = "01.01A01") -> bytes:
    data = bytearray(512)
    data[0:2] = bytes([0x40, 0x00])          # word 0: a fixed (non-removable) ATA device
    data[20:40] = ata_text(serial, 10)       # words 10 to 19
    data[46:54] = ata_text(firmware, 4)      # words 23 to 26
    data[54:94] = ata_text(model, 20)        # words 27 to 46
    return bytes(data)


def descriptor(serial_text: str) -> bytes:
    """A STORAGE_DEVICE_DESCRIPTOR of 40 bytes with only SerialNumberOffset (byte 24) pointing
    at the text that follows it, as an NVMe drive on the storage stack reports."""
    size = 40 + len(serial_text) + 1
    d = bytearray(40)
    d[0:4] = size.to_bytes(4, "little")      # Version
    d[4:8] = size.to_bytes(4, "little")      # Size
    d[24:28] = (40).to_bytes(4, "little")    # SerialNumberOffset
    d[28:32] = (17).to_bytes(4, "little")    # BusType: NVMe
    return bytes(d) + serial_text.encode("latin-1") + b"\0"


def parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="drive_bytes.py", description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    kinds = p.add_subparsers(dest="kind", required=True, metavar="{identify,descriptor}")
    ata = kinds.add_parser("identify", help="ATA identify data (512 bytes) with the serial, model and firmware texts")
    ata.add_argument("serial", metavar="SERIAL", help="at most 20 characters (words 10 to 19)")
    ata.add_argument("model", metavar="MODEL", nargs="?", default="WDC WD10EZEX-08WN4A0", help="at most 40 characters")
    ata.add_argument("firmware", metavar="FIRMWARE", nargs="?", default="01.01A01", help="at most 8 characters")
    storage = kinds.add_parser("descriptor", help="a storage device descriptor whose serial is SERIAL_TEXT as written")
    storage.add_argument("serial_text", metavar="SERIAL_TEXT",
                         help="the text as the drive stores it (the library swaps its pairs of characters)")
    return p


def main(argv: "list[str] | None" = None) -> int:
    p = parser()
    args = p.parse_args(argv)
    if args.kind == "identify":
        for name, text, limit in (("SERIAL", args.serial, 20), ("MODEL", args.model, 40), ("FIRMWARE", args.firmware, 8)):
            if len(text) > limit or not text.isascii():
                p.error("%s must be at most %d ASCII characters" % (name, limit))
        print(identify(args.serial, args.model, args.firmware).hex())
    else:
        try:
            print(descriptor(args.serial_text).hex())
        except UnicodeEncodeError:
            p.error("SERIAL_TEXT must be characters of one byte each (U+0000 to U+00FF)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
