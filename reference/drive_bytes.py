#!/usr/bin/env python3
"""Prints the hex of the drive answers used in the case snapshots, so that they can be checked
or extended: ATA identify data (512 bytes) and a storage device descriptor with its serial text.

  drive_bytes.py identify SERIAL [MODEL] [FIRMWARE]
  drive_bytes.py descriptor SERIAL_TEXT
"""
import sys


def ata_text(text, words):
    """An ATA text field: two characters a word, the first in the high byte; words are stored
    low byte first, so each pair appears swapped in the bytes."""
    text = text.ljust(words * 2)
    out = bytearray()
    for i in range(0, words * 2, 2):
        out += bytes([ord(text[i + 1]), ord(text[i])])
    return bytes(out)


def identify(serial, model="WDC WD10EZEX-08WN4A0", firmware="01.01A01"):
    data = bytearray(512)
    data[0:2] = bytes([0x40, 0x00])          # word 0: a fixed (non-removable) ATA device
    data[20:40] = ata_text(serial, 10)       # words 10 to 19
    data[46:54] = ata_text(firmware, 4)      # words 23 to 26
    data[54:94] = ata_text(model, 20)        # words 27 to 46
    return bytes(data)


def descriptor(serial_text):
    """A STORAGE_DEVICE_DESCRIPTOR of 40 bytes with only SerialNumberOffset (byte 24) pointing
    at the text that follows it, as an NVMe drive on the storage stack reports."""
    size = 40 + len(serial_text) + 1
    d = bytearray(40)
    d[0:4] = size.to_bytes(4, "little")      # Version
    d[4:8] = size.to_bytes(4, "little")      # Size
    d[24:28] = (40).to_bytes(4, "little")    # SerialNumberOffset
    d[28:32] = (17).to_bytes(4, "little")    # BusType: NVMe
    return bytes(d) + serial_text.encode("latin-1") + b"\0"


if __name__ == "__main__":
    kind, args = sys.argv[1], sys.argv[2:]
    print((identify(*args) if kind == "identify" else descriptor(*args)).hex())
