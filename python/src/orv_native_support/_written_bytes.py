"""Which bytes an export wrote, told from two calls on buffers prefilled with different bytes.

A byte that kept its prefill in both calls was not written; one that differs from its prefill in
either call was, and must then be the same in both. One zeroed buffer cannot tell a binding
value's zero byte, or a display text's zero, from a byte left alone.
"""

from __future__ import annotations

import ctypes
from typing import Callable, List, Optional

from .errors import NativeSupportError

CALLER_SIZE = 32
# Guard bytes after the caller's 32: a write there is an overrun, whatever the export is.
GUARD_SIZE = 32
FIRST_PREFILL = 0xA5
SECOND_PREFILL = 0x5A

BufferCall = Callable[["ctypes.Array[ctypes.c_ubyte]"], None]


def call_prefilled(name: str, call: BufferCall, prefill: int) -> bytes:
    """The caller's 32 bytes after one call on a buffer prefilled with ``prefill``."""
    buffer = (ctypes.c_ubyte * (CALLER_SIZE + GUARD_SIZE))(*([prefill] * (CALLER_SIZE + GUARD_SIZE)))
    call(buffer)
    after = bytes(buffer)
    if after[CALLER_SIZE:] != bytes([prefill]) * GUARD_SIZE:
        raise NativeSupportError(f"{name} wrote past byte 31 of its buffer")
    return after[:CALLER_SIZE]


def written_bytes(name: str, first: bytes, second: bytes, binding: bool) -> Optional[bytes]:
    """The bytes written, from the buffers of a call on each prefill; ``None`` for none.

    A binding export writes all 32 bytes or none; a display export a run from the start.
    Anything else is an error, not a value.
    """
    written: List[bool] = []
    for index, (a, b) in enumerate(zip(first, second)):
        was_written = a != FIRST_PREFILL or b != SECOND_PREFILL
        if was_written and a != b:
            raise NativeSupportError(f"{name} gave different bytes on two calls (byte {index})")
        written.append(was_written)
    count = sum(written)
    if count == 0:
        return None
    if binding and count != CALLER_SIZE:
        raise NativeSupportError(f"{name} wrote {count} of the {CALLER_SIZE} bytes of a binding value")
    if not all(written[:count]):
        raise NativeSupportError(f"{name} wrote bytes that are not one run from the start of the buffer")
    return first[:count]


def read_written(name: str, call: BufferCall, binding: bool) -> Optional[bytes]:
    """Calls the export twice and returns the bytes it wrote, or ``None``."""
    first = call_prefilled(name, call, FIRST_PREFILL)
    second = call_prefilled(name, call, SECOND_PREFILL)
    return written_bytes(name, first, second, binding)
