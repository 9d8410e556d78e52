"""COM on the calling thread for the board and firmware values, left as it was found.

The DLL asks WMI over COM and never initialises COM itself, so on a thread without COM (every
Python thread, unless the host set it up) those two values would come back empty. The package
enters the multithreaded apartment for the call and leaves it again; a thread that is already in
an apartment of either kind keeps it.
"""

from __future__ import annotations

import contextlib
import ctypes
import os
from typing import Iterator, Protocol

S_OK = 0
S_FALSE = 1
RPC_E_CHANGED_MODE = -2147417850  # 0x80010106 as the signed HRESULT CoInitializeEx returns
COINIT_MULTITHREADED = 0


class ComApartment(Protocol):
    """The two COM calls the package makes: the seam the tests replace with a stand-in."""

    def initialize_multithreaded(self) -> int:
        """``CoInitializeEx(NULL, COINIT_MULTITHREADED)``; returns its HRESULT."""

    def uninitialize(self) -> None:
        """``CoUninitialize()``."""


class Ole32Apartment:
    """The real calls, from the system folder's ole32.dll (Windows only)."""

    def __init__(self) -> None:
        windll = getattr(ctypes, "WinDLL")
        system = ctypes.create_unicode_buffer(260)
        kernel32 = windll("kernel32")
        kernel32.GetSystemDirectoryW.argtypes = [ctypes.c_wchar_p, ctypes.c_uint]
        kernel32.GetSystemDirectoryW.restype = ctypes.c_uint
        length = kernel32.GetSystemDirectoryW(system, len(system))
        if not 0 < length < len(system):
            raise OSError("the system folder could not be found")
        ole32 = windll(os.path.join(system.value, "ole32.dll"))
        self._initialize = ole32.CoInitializeEx
        self._initialize.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        self._initialize.restype = ctypes.c_long
        self._uninitialize = ole32.CoUninitialize
        self._uninitialize.argtypes = []
        self._uninitialize.restype = None

    def initialize_multithreaded(self) -> int:
        return int(self._initialize(None, COINIT_MULTITHREADED))

    def uninitialize(self) -> None:
        self._uninitialize()


@contextlib.contextmanager
def com_for_this_thread(apartment: ComApartment) -> Iterator[None]:
    """COM usable on this thread inside the block, and the thread's COM state as before after it."""
    result = apartment.initialize_multithreaded()
    if result == RPC_E_CHANGED_MODE:
        # Already a single-threaded apartment, which the host made and will end.
        yield
        return
    if result < 0:
        raise OSError(f"CoInitializeEx failed with HRESULT 0x{result & 0xFFFFFFFF:08X}")
    # Every success code counts: S_FALSE is a second initialisation of the apartment the thread
    # is in, and needs its CoUninitialize as much as S_OK does.
    try:
        yield
    finally:
        apartment.uninitialize()
