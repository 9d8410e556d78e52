"""Reading this machine's values through the DLL (or, for tests, the replay library)."""

from __future__ import annotations

import contextlib
import os
import threading
from typing import ContextManager, Optional, Union

from ._ansi_text import decode_ansi, text_before_zero
from ._com import ComApartment, NoComApartment, Ole32Apartment, com_for_this_thread
from ._native import NativeLibrary, load_library
from ._written_bytes import read_written
from .values import BindingValue, BindingValues, Component, DisplayText, MachineValues

__all__ = ["NativeSupport"]

# The two exports that ask WMI over COM.
_COM_COMPONENTS = frozenset({Component.BIOS, Component.MOTHER_BOARD})

PathArg = Union[str, "os.PathLike[str]"]


class NativeSupport:
    """The values of OrvNativeSupportX64.dll, read the way its rules ask.

    Nothing is loaded until the first call. Without ``library`` that is the DLL in this package's
    folder, by its full path; ``library`` names another one by path (the replay library
    ``libOrvNativeSupportReplay.so``, with which the values come from a recorded machine on any
    system). One object may be used from any number of threads.

    The board and firmware values work whatever the calling thread did with COM: a thread
    without COM enters the multithreaded apartment for the call and leaves it afterwards, a
    thread in an apartment of either kind keeps it. ``com_apartment`` replaces the two COM calls
    (for tests); with the replay library no COM call is made.

    An export that runs out of memory raises the structured exception ``STATUS_NO_MEMORY``;
    CPython's ctypes on Windows turns it into ``OSError`` with ``winerror`` -1073741801
    (0xC0000017 as a signed 32-bit number). Nothing was written then and nothing is kept.
    """

    def __init__(self, library: Optional[PathArg] = None, *,
                 com_apartment: Optional[ComApartment] = None) -> None:
        self._library_path = library
        self._com_apartment = com_apartment
        self._lock = threading.Lock()
        self._loaded: Optional[NativeLibrary] = None
        self._code_page: Optional[int] = None

    def _library(self) -> NativeLibrary:
        with self._lock:
            if self._loaded is None:
                loaded = load_library(self._library_path)
                if self._com_apartment is None:
                    self._com_apartment = NoComApartment() if loaded.is_replay else Ole32Apartment()
                self._loaded = loaded
            return self._loaded

    @property
    def is_replay(self) -> bool:
        """Whether the library loaded is the replay library (loads it)."""
        return self._library().is_replay

    def load_snapshot(self, snapshot: PathArg) -> None:
        """Replay library only: answer from this snapshot file from now on.

        ``ValueError`` with the loader's message when the file is rejected; the machine loaded
        before stays then.
        """
        self._library().load_snapshot(snapshot)
        self._code_page = None

    def ansi_code_page(self) -> int:
        """The ANSI code page the display texts are written in."""
        code_page = self._code_page
        if code_page is None:
            code_page = self._code_page = self._library().ansi_code_page()
        return code_page

    def binding(self, component: Component) -> Optional[BindingValue]:
        """One component's binding value, or ``None`` when it gave none."""
        library = self._library()
        name = component.export_name
        with self._com_scope(component):
            raw = read_written(name, lambda buffer: library.call_with_buffer(name, buffer), binding=True)
        return None if raw is None else BindingValue(raw)

    def bindings(self) -> BindingValues:
        """All eight binding values."""
        return BindingValues.from_mapping({c: self.binding(c) for c in Component})

    def computer_name(self) -> DisplayText:
        """The computer name, for display."""
        return self._display("GetDisplayComputerName")

    def local_ipv4(self) -> DisplayText:
        """The machine's first IPv4 address as dotted text, for display."""
        return self._display("GetDisplayLocalIpV4")

    def user_name(self) -> DisplayText:
        """The user name, for display (nothing for a name of 32 bytes or more)."""
        return self._display("GetDisplayUserName")

    def virtual_machine_flag(self) -> int:
        """What ``IsVirtualMachine`` returns: 0x80000000 under a hypervisor, else 0."""
        return self._library().virtual_machine_flag()

    def is_virtual_machine(self) -> bool:
        """Whether the processor announces a hypervisor."""
        return self.virtual_machine_flag() != 0

    def read_all(self) -> MachineValues:
        """Every value, each export called in ordinal order."""
        bindings = self.bindings()
        return MachineValues(
            bindings=bindings,
            computer_name=self.computer_name(),
            local_ipv4=self.local_ipv4(),
            user_name=self.user_name(),
            virtual_machine_flag=self.virtual_machine_flag(),
        )

    def _display(self, name: str) -> DisplayText:
        library = self._library()
        raw = read_written(name, lambda buffer: library.call_with_buffer(name, buffer), binding=False)
        if raw is None:
            return DisplayText(None, "")
        text = text_before_zero(raw)
        if text.isascii():
            # Every ANSI code page reads ASCII alike, so the code page is not asked for (a
            # recording of the names alone need not hold it), as the .NET package does.
            return DisplayText(raw, text.decode("ascii"))
        return DisplayText(raw, decode_ansi(text, self.ansi_code_page()))

    def _com_scope(self, component: Component) -> ContextManager[None]:
        if component not in _COM_COMPONENTS:
            return contextlib.nullcontext()
        assert self._com_apartment is not None  # set when the library was loaded
        return com_for_this_thread(self._com_apartment)
