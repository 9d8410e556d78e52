"""The loaded library: ctypes prototypes, set once, and how to tell the replay library.

The library is loaded by its full path only. Without an explicit path that is the DLL in this
package's own folder: never a search through PATH or the current folder, and never a path taken
from an environment variable, which would let anyone feed a host another machine's values.
"""

from __future__ import annotations

import ctypes
import os
from pathlib import Path
from typing import Any, Optional, Union

from .errors import NativeSupportError
from .values import Component

DLL_NAME = "OrvNativeSupportX64.dll"
BUFFER_EXPORTS = tuple(c.export_name for c in Component) + (
    "GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName")
# Present in the replay library only: the production DLL never exports it.
REPLAY_MARKER = "OrvReplayAnsiCodePage"
_MESSAGE_SIZE = 1024


def packaged_dll_path() -> Path:
    """The DLL that ships in this package's folder."""
    return Path(__file__).resolve().parent / DLL_NAME


class NativeLibrary:
    """One loaded library: the production DLL or the replay library."""

    def __init__(self, path: Union[str, "os.PathLike[str]"]) -> None:
        self.path = os.path.abspath(os.fspath(path))
        if ctypes.sizeof(ctypes.c_void_p) != 8:
            raise NativeSupportError("OrvNativeSupportX64 is a 64-bit library: use a 64-bit Python")
        if not os.path.isfile(self.path):
            raise FileNotFoundError(2, "the library is not there", self.path)
        loader = getattr(ctypes, "WinDLL", ctypes.CDLL)
        self._dll = loader(self.path)
        self.is_replay = hasattr(self._dll, REPLAY_MARKER)
        if not self.is_replay and not hasattr(ctypes, "WinDLL"):
            raise NativeSupportError(
                f"{self.path} is not the replay library (it has no {REPLAY_MARKER} export), "
                f"and {DLL_NAME} runs on Windows only")
        for name in BUFFER_EXPORTS:
            function = self._export(name)
            function.argtypes = [ctypes.POINTER(ctypes.c_ubyte)]
            function.restype = None
        # The flag is 0x80000000, not 1: read as c_bool or a signed int it would mislead.
        flag = self._export("IsVirtualMachine")
        flag.argtypes = []
        flag.restype = ctypes.c_uint32
        if self.is_replay:
            self._set_replay_prototypes()

    def _export(self, name: str) -> Any:  # a ctypes function pointer
        try:
            return getattr(self._dll, name)
        except AttributeError:
            raise NativeSupportError(f"{self.path} has no export {name}: it is not OrvNativeSupportX64") from None

    def _set_replay_prototypes(self) -> None:
        self._dll.OrvReplayAnsiCodePage.argtypes = []
        self._dll.OrvReplayAnsiCodePage.restype = ctypes.c_uint
        self._dll.OrvReplayLoadSnapshot.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_uint]
        self._dll.OrvReplayLoadSnapshot.restype = ctypes.c_int

    def call_with_buffer(self, name: str, buffer: "ctypes.Array[ctypes.c_ubyte]") -> None:
        """Calls buffer export ``name`` on ``buffer``."""
        getattr(self._dll, name)(buffer)

    def virtual_machine_flag(self) -> int:
        """What ``IsVirtualMachine`` returns."""
        return int(self._dll.IsVirtualMachine())

    def ansi_code_page(self) -> int:
        """The code page the display texts are written in: the DLL's ``GetACP()``, or the
        snapshot's with the replay library."""
        if self.is_replay:
            return int(self._dll.OrvReplayAnsiCodePage())
        kernel32 = getattr(ctypes, "WinDLL")("kernel32")
        kernel32.GetACP.argtypes = []
        kernel32.GetACP.restype = ctypes.c_uint
        return int(kernel32.GetACP())

    def load_snapshot(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Replay library only: answer from the snapshot at ``path`` from now on."""
        if not self.is_replay:
            raise NativeSupportError(f"{self.path} is not the replay library: it loads no snapshot")
        message = ctypes.create_string_buffer(_MESSAGE_SIZE)
        if self._dll.OrvReplayLoadSnapshot(_utf8_path(path), message, _MESSAGE_SIZE) != 0:
            raise ValueError(message.value.decode("utf-8", "replace"))


def _utf8_path(path: Union[str, "os.PathLike[str]"]) -> bytes:
    # The replay library takes UTF-8; on POSIX the file system's own bytes are what names the file.
    absolute = os.path.abspath(os.fspath(path))
    return absolute.encode("utf-8") if os.name == "nt" else os.fsencode(absolute)


def load_library(path: Optional[Union[str, "os.PathLike[str]"]]) -> NativeLibrary:
    """The library at ``path``, or the packaged DLL."""
    return NativeLibrary(packaged_dll_path() if path is None else path)
