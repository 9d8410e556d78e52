"""Reading this machine's values through the DLL (or, for tests, the replay build)."""

from __future__ import annotations

import threading
from typing import Any, List, Optional

from ._ansi_text import decode_ansi
from ._buffer_call import binding_bytes, call_once, display_bytes
from ._com import ComApartment, Ole32Apartment, com_for_this_thread
from ._native import NativeLibrary, PathArg, packaged_dll_path
from .values import BindingValue, BindingValues, Component, DisplayText, MachineValues

__all__ = ["NativeSupport"]

# The two exports that ask WMI over COM.
_COM_EXPORTS = frozenset({Component.BIOS.export_name, Component.MOTHER_BOARD.export_name})


class NativeSupport:
    """The values of OrvNativeSupportX64.dll, each export called once per value read.

    ``NativeSupport()`` is the production path: the DLL in this package's folder, by its full
    path, loaded at the first call. It refuses the replay build (``NativeSupportError``, before
    any value is read), whatever name that was given.

    ``NativeSupport(library=PATH)`` is the entry for tests and tools: the library at PATH, which
    may be the replay build (``libOrvNativeSupportReplay.so`` on Linux,
    ``OrvNativeSupportReplay.dll`` on Windows); with it :attr:`is_replay` is true,
    :meth:`load_snapshot` switches the recorded machine, and no COM call is made. A production
    host never passes ``library``.

    One object may be used from any number of threads. The board and firmware values work
    whatever the calling thread did with COM: a thread without COM enters the multithreaded
    apartment for the call and leaves it afterwards, a thread in an apartment of either kind
    keeps it. ``com_apartment`` replaces the two COM calls (for tests).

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

    def _library(self) -> NativeLibrary:
        loaded = self._loaded
        if loaded is not None:
            return loaded
        with self._lock:
            if self._loaded is None:
                if self._library_path is None:
                    loaded = NativeLibrary(packaged_dll_path(), production=True)
                else:
                    loaded = NativeLibrary(self._library_path, production=False)
                if self._com_apartment is None and not loaded.is_replay:
                    self._com_apartment = Ole32Apartment()
                self._loaded = loaded
            return self._loaded

    @property
    def is_replay(self) -> bool:
        """Whether the library loaded is the replay build (loads it)."""
        return self._library().is_replay

    def load_snapshot(self, snapshot: PathArg) -> None:
        """Replay build only: answer from this snapshot file from now on.

        ``ValueError`` with the loader's message when the file is rejected; the machine loaded
        before stays then.
        """
        self._library().load_snapshot(snapshot)

    def ansi_code_page(self) -> int:
        """The ANSI code page the display texts are written in, asked of the library now."""
        return self._library().ansi_code_page()

    def binding(self, component: Component) -> Optional[BindingValue]:
        """One component's binding value, or ``None`` when it gave none."""
        name = component.export_name
        return self._binding(name, self._library().buffer_exports[name])

    def bindings(self) -> BindingValues:
        """All eight binding values."""
        return BindingValues(*[self._binding(name, export) for name, export in self._library().binding_exports])

    def computer_name(self) -> Optional[DisplayText]:
        """The computer name, for display, or ``None``."""
        return self._display_alone("GetDisplayComputerName")

    def local_ipv4(self) -> Optional[DisplayText]:
        """The machine's first IPv4 address as dotted text, for display, or ``None``."""
        return self._display_alone("GetDisplayLocalIpV4")

    def user_name(self) -> Optional[DisplayText]:
        """The user name, for display, or ``None`` (also for a name of 32 bytes or more)."""
        return self._display_alone("GetDisplayUserName")

    def virtual_machine_flag(self) -> int:
        """What ``IsVirtualMachine`` returns: 0x80000000 under a hypervisor, else 0."""
        return self._library().virtual_machine_flag()

    def is_virtual_machine(self) -> bool:
        """Whether the processor announces a hypervisor."""
        return self.virtual_machine_flag() != 0

    def read_all(self) -> MachineValues:
        """Every value, each export called once, in ordinal order; then the code page, once,
        when some display text was written."""
        library = self._library()
        bindings = BindingValues(*[self._binding(name, export) for name, export in library.binding_exports])
        texts = [display_bytes(call_once(name, export)) for name, export in library.display_exports]
        flag = library.virtual_machine_flag()
        computer, address, user = _decoded(texts, library)
        return MachineValues(bindings=bindings, computer_name=computer, local_ipv4=address, user_name=user,
                             virtual_machine_flag=flag)

    def _binding(self, name: str, export: Any) -> Optional[BindingValue]:
        apartment = self._com_apartment
        if apartment is not None and name in _COM_EXPORTS:
            with com_for_this_thread(apartment):
                written = call_once(name, export)
        else:
            written = call_once(name, export)
        raw = binding_bytes(written)
        return None if raw is None else BindingValue(raw)

    def _display_alone(self, name: str) -> Optional[DisplayText]:
        library = self._library()
        (text,) = _decoded([display_bytes(call_once(name, library.buffer_exports[name]))], library)
        return text


def _decoded(texts: List[Optional[bytes]], library: NativeLibrary) -> List[Optional[DisplayText]]:
    # The code page is asked for every read that gives a text, ASCII or not, so that a text has
    # the same code page whichever read gave it, and none outlives a switch of machines.
    if not any(texts):
        return [None] * len(texts)
    code_page = library.ansi_code_page()
    return [None if raw is None else DisplayText(raw, decode_ansi(raw, code_page), code_page) for raw in texts]
