"""One call of a buffer export: the caller's 32 zeroed bytes, and guard bytes after them.

The buffer is zeroed, as every host is told to, so "nothing written" reads as zeros: a binding
value of 32 zero bytes is taken for none (a SHA-256 output of 32 zero bytes is not expected for
any input: the chance is 2^-256), and a display text ends at its first zero. The guard bytes are
not zero, so that an overrun writing the usual terminating zero is seen as much as any other.
"""

from __future__ import annotations

import ctypes
from typing import Any, Optional

from .errors import NativeSupportError

CALLER_SIZE = 32
GUARD_SIZE = 32
GUARD_FILL = 0xA5
_GUARD = bytes([GUARD_FILL]) * GUARD_SIZE
_Buffer = ctypes.c_ubyte * (CALLER_SIZE + GUARD_SIZE)
_NOTHING = bytes(CALLER_SIZE)
_ZEROED = _NOTHING + _GUARD


def call_once(name: str, export: Any) -> bytes:
    """The caller's 32 bytes after one call of ``export`` (a ctypes function) on them."""
    buffer = _Buffer.from_buffer_copy(_ZEROED)
    export(buffer)
    after = bytes(buffer)
    if not after.endswith(_GUARD):
        raise NativeSupportError(f"{name} wrote past the {CALLER_SIZE} bytes of its buffer")
    return after[:CALLER_SIZE]


def binding_bytes(written: bytes) -> Optional[bytes]:
    """A binding value's 32 bytes, or ``None`` when all are zero (nothing written)."""
    return None if written == _NOTHING else written


def display_bytes(written: bytes) -> Optional[bytes]:
    """A display text's bytes, those before the first zero, or ``None`` when there are none."""
    end = written.find(0)
    text = written if end < 0 else written[:end]
    return text or None
