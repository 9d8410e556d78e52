"""The loaded library: ctypes prototypes, set once, and how to tell the replay build.

The library is loaded by its full path only. Without an explicit path that is the DLL in this
package's own folder: never a search through PATH or the current folder, and never a path taken
from an environment variable, which would let anyone feed a host another machine's values. The
production path refuses the replay build, which answers from a machine snapshot, whatever file
name it was given.
"""

from __future__ import annotations

import ctypes
import os
from pathlib import Path
from typing import Any, Dict, Tuple, Union

from .errors import NativeSupportError
from .values import Component

PathArg = Union[str, "os.PathLike[str]"]

DLL_NAME = "OrvNativeSupportX64.dll"
DISPLAY_EXPORTS = ("GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName")
BUFFER_EXPORTS = tuple(c.export_name for c in Component) + DISPLAY_EXPORTS
# Present in the replay build only: the production DLL never exports it.
REPLAY_MARKER = "OrvReplayAnsiCodePage"
_MESSAGE_SIZE = 1024
_ON_WINDOWS = hasattr(ctypes, "WinDLL")


def packaged_dll_path() -> Path:
    """The DLL that ships in this package's folder."""
    return Path(__file__).resolve().parent / DLL_NAME


def replay_build_refused(path: str) -> str:
    """The message of the production path given the replay build."""
    return (f"{path} is the replay build, which answers from a machine snapshot: "
            "it is for tests only, and a production read never loads it")


class NativeLibrary:
    """One loaded library: the production DLL or, through the test entry, the replay build."""

    def __init__(self, path: PathArg, *, production: bool) -> None:
        self.path = os.path.abspath(os.fspath(path))
        if ctypes.sizeof(ctypes.c_void_p) != 8:
            raise NativeSupportError("OrvNativeSupportX64 is a 64-bit library: use a 64-bit Python")
        if not os.path.isfile(self.path):
            raise FileNotFoundError(2, "the library is not there", self.path)
        self._dll = self._load()
        self.is_replay = hasattr(self._dll, REPLAY_MARKER)
        if self.is_replay and production:
            raise NativeSupportError(replay_build_refused(self.path))
        if not self.is_replay and not _ON_WINDOWS:
            raise NativeSupportError(
                f"{self.path} is not the replay build (it has no {REPLAY_MARKER} export), and "
                f"{DLL_NAME} runs on Windows only")
        # Looked up once: a ctypes attribute lookup costs as much as the call it makes.
        self.buffer_exports: Dict[str, Any] = {name: self._buffer_export(name) for name in BUFFER_EXPORTS}
        self.binding_exports: Tuple[Tuple[str, Any], ...] = tuple(
            (c.export_name, self.buffer_exports[c.export_name]) for c in Component)
        self.display_exports: Tuple[Tuple[str, Any], ...] = tuple(
            (name, self.buffer_exports[name]) for name in DISPLAY_EXPORTS)
        # The flag is 0x80000000, not 1: read as c_bool or a signed int it would mislead.
        self._flag = self._export("IsVirtualMachine")
        self._flag.argtypes = []
        self._flag.restype = ctypes.c_uint32
        self._code_page = self._code_page_function()
        if self.is_replay:
            self._load_snapshot = self._export("OrvReplayLoadSnapshot")
            self._load_snapshot.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_uint]
            self._load_snapshot.restype = ctypes.c_int

    def _load(self) -> Any:  # a ctypes library
        if _ON_WINDOWS:
            return getattr(ctypes, "WinDLL")(self.path)
        try:
            return ctypes.CDLL(self.path)
        except OSError as error:
            # The Windows DLL on another system: the loader's own words ("invalid ELF header")
            # say nothing of what to do.
            raise NativeSupportError(
                f"{self.path} cannot be loaded here: {DLL_NAME} runs on 64-bit Windows only. To test "
                "on this system, load the replay build instead: NativeSupport(library=PATH) or "
                "python -m orv_native_support --library PATH --replay SNAPSHOT") from error

    def _export(self, name: str) -> Any:  # a ctypes function pointer
        try:
            return getattr(self._dll, name)
        except AttributeError:
            raise NativeSupportError(f"{self.path} has no export {name}: it is not OrvNativeSupportX64") from None

    def _buffer_export(self, name: str) -> Any:
        function = self._export(name)
        function.argtypes = [ctypes.POINTER(ctypes.c_ubyte)]
        function.restype = None
        return function

    def _code_page_function(self) -> Any:
        if self.is_replay:
            function = self._export(REPLAY_MARKER)
        else:
            function = getattr(ctypes, "WinDLL")("kernel32").GetACP
        function.argtypes = []
        function.restype = ctypes.c_uint
        return function

    def virtual_machine_flag(self) -> int:
        """What ``IsVirtualMachine`` returns."""
        return int(self._flag())

    def ansi_code_page(self) -> int:
        """The code page the display texts are written in: the DLL's ``GetACP()``, or the
        snapshot's with the replay build (asked each time: a snapshot can be switched)."""
        return int(self._code_page())

    def load_snapshot(self, path: PathArg) -> None:
        """Replay build only: answer from the snapshot at ``path`` from now on."""
        if not self.is_replay:
            raise NativeSupportError(f"{self.path} is not the replay build: it loads no snapshot")
        message = ctypes.create_string_buffer(_MESSAGE_SIZE)
        if self._load_snapshot(_utf8_path(path), message, _MESSAGE_SIZE) != 0:
            raise ValueError(message.value.decode("utf-8", "replace"))


def _utf8_path(path: PathArg) -> bytes:
    # The replay build takes UTF-8; on POSIX the file system's own bytes are what names the file.
    absolute = os.path.abspath(os.fspath(path))
    return absolute.encode("utf-8") if os.name == "nt" else os.fsencode(absolute)
