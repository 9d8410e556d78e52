#!/usr/bin/env python3
"""Computes the published reference values from the bytes written down by hand for each case.

For every cases/NAME.gathered.json it writes cases/NAME.expected.json, in the form that
`orvprobe --replay cases/NAME.snapshot.json --json` prints. The gathered file states, for each
export it covers, what a reader of the source descriptions derives from the snapshot by hand:

  binding export   the bytes the source gathers:  {"text": "..."} (each character one byte,
                   U+0000 to U+00FF) or {"hex": "..."}; null when it gathers nothing
  display export   the bytes written to the caller's buffer, in the same two forms, or null
  IsVirtualMachine the number returned

Only the digest is computed here, by an implementation of its own (SHA-256 with the extra
closing block for messages of 55 bytes modulo 64), checked below against hashlib and against
the digest's known values. Nothing of the library takes part.

  make_expected.py          write the expected files
  make_expected.py --check  fail when a written expected file differs from what it should be
"""
import hashlib
import json
import pathlib
import struct
import sys

K = [
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]
H0 = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]


def rotr(x, n):
    return ((x >> n) | (x << (32 - n))) & 0xFFFFFFFF


def compress(state, block):
    w = list(struct.unpack(">16I", block))
    for i in range(16, 64):
        s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3)
        s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10)
        w.append((w[i - 16] + s0 + w[i - 7] + s1) & 0xFFFFFFFF)
    a, b, c, d, e, f, g, h = state
    for i in range(64):
        t1 = (h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i]) & 0xFFFFFFFF
        t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) & 0xFFFFFFFF
        a, b, c, d, e, f, g, h = (t1 + t2) & 0xFFFFFFFF, a, b, c, (d + t1) & 0xFFFFFFFF, e, f, g
    return [(x + y) & 0xFFFFFFFF for x, y in zip(state, [a, b, c, d, e, f, g, h])]


def binding_digest(message):
    """SHA-256, except that a last block holding 55 message bytes is closed with a block of its own."""
    tail_length = len(message) % 64
    closing = b"\x80" + bytes((55 - tail_length) % 64 if tail_length != 55 else 64)
    padded = message + closing + struct.pack(">II", 0, (len(message) * 8) & 0xFFFFFFFF)
    assert len(padded) % 64 == 0
    state = H0
    for at in range(0, len(padded), 64):
        state = compress(state, padded[at:at + 64])
    return struct.pack(">8I", *state)


def self_check():
    for length in list(range(0, 130)) + [183, 247, 1000]:
        message = bytes((i * 7 + 3) & 0xFF for i in range(length))
        if length % 64 != 55:
            assert binding_digest(message) == hashlib.sha256(message).digest(), length
    # The digest's own values where it parts from SHA-256.
    assert binding_digest(b"a" * 55).hex() == "8dae2213be49843815e7ced67d8cbe7da18847dca23ed21b3ad0647012178096"
    assert binding_digest(b"a" * 119).hex() == "817558bec6b5b0d8ff6e3c87829f98e4d590c3a25d68a10e6e7ef6f8c9d31d41"


def byte_value(entry, where):
    if "text" in entry:
        text = entry["text"]
        if any(ord(c) > 0xFF for c in text):
            raise ValueError(where + ": a character above U+00FF")
        return bytes(ord(c) for c in text)
    return bytes.fromhex(entry["hex"])


def expected_of(gathered):
    expected = {}
    for name, entry in gathered.items():
        if name == "comment":
            continue
        if name == "IsVirtualMachine":
            expected[name] = entry
        elif entry is None:
            expected[name] = None
        elif name.startswith("GetBinding"):
            source = byte_value(entry, name)
            expected[name] = binding_digest(source).hex() if source else None
        else:
            written = byte_value(entry, name)
            if len(written) > 32:
                raise ValueError(name + ": a display export writes at most 32 bytes")
            expected[name] = written.hex() if written else None
    return dict(sorted(expected.items()))


def write_or_check(check):
    """Writes every expected file, or with check=True only reports those that are out of date;
    returns whether all were up to date."""
    self_check()
    cases = pathlib.Path(__file__).resolve().parent / "cases"
    stale = []
    for gathered_file in sorted(cases.glob("*.gathered.json")):
        name = gathered_file.name[: -len(".gathered.json")]
        text = json.dumps(expected_of(json.loads(gathered_file.read_text())), indent=2) + "\n"
        expected_file = cases / (name + ".expected.json")
        if check:
            if not expected_file.exists() or expected_file.read_text() != text:
                stale.append(expected_file.name)
        else:
            expected_file.write_text(text)
    if stale:
        print("FAIL out of date (run reference/make_expected.py): " + ", ".join(stale))
    return not stale


if __name__ == "__main__":
    sys.exit(0 if write_or_check(check=sys.argv[1:] == ["--check"]) else 1)
