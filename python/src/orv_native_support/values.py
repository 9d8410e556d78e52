"""The values the library gives: binding values, display texts and the set read in one call."""

from __future__ import annotations

import enum
from dataclasses import dataclass
from typing import Dict, Iterator, Mapping, Optional, Tuple

__all__ = ["BindingValue", "BindingValues", "Component", "DisplayText", "MachineValues"]

BINDING_VALUE_SIZE = 32


class Component(enum.Enum):
    """A binding component, named by the export that gives its value, in ordinal order."""

    BIOS = "GetBindingBios"
    HARD_DRIVE = "GetBindingHardDrive"
    MAC_ADDRESS = "GetBindingMacAddress"
    MOTHER_BOARD = "GetBindingMotherBoard"
    PROCESSOR = "GetBindingProcessor"
    USER_NAME = "GetBindingUserName"
    VIDEO = "GetBindingVideo"
    WINDOWS = "GetBindingWindows"

    @property
    def export_name(self) -> str:
        """The name of the DLL export that gives this component's value."""
        return self.value


@dataclass(frozen=True)
class BindingValue:
    """One 32-byte binding value. ``str()`` and :attr:`hex` give its 64 lowercase hex digits."""

    raw: bytes

    def __post_init__(self) -> None:
        if not isinstance(self.raw, bytes):
            raise TypeError(f"a binding value is bytes, not {type(self.raw).__name__}")
        if len(self.raw) != BINDING_VALUE_SIZE:
            raise ValueError(f"a binding value is {BINDING_VALUE_SIZE} bytes, not {len(self.raw)}")

    @property
    def hex(self) -> str:
        """The value as 64 lowercase hex digits."""
        return self.raw.hex()

    @classmethod
    def from_hex(cls, text: str) -> "BindingValue":
        """The value written as 64 hex digits (lowercase, as stored)."""
        if len(text) != 2 * BINDING_VALUE_SIZE or any(c not in "0123456789abcdef" for c in text):
            raise ValueError("a binding value is written as 64 lowercase hex digits")
        return cls(bytes.fromhex(text))

    def __str__(self) -> str:
        return self.hex


@dataclass(frozen=True)
class BindingValues:
    """The eight binding values of one machine; ``None`` where the component gave no value."""

    bios: Optional[BindingValue] = None
    hard_drive: Optional[BindingValue] = None
    mac_address: Optional[BindingValue] = None
    mother_board: Optional[BindingValue] = None
    processor: Optional[BindingValue] = None
    user_name: Optional[BindingValue] = None
    video: Optional[BindingValue] = None
    windows: Optional[BindingValue] = None

    @classmethod
    def from_mapping(cls, values: Mapping[Component, Optional[BindingValue]]) -> "BindingValues":
        """Values by component; a component left out has no value."""
        return cls(**{_FIELDS[c]: values.get(c) for c in Component})

    def get(self, component: Component) -> Optional[BindingValue]:
        """The value of one component, or ``None``."""
        value: Optional[BindingValue] = getattr(self, _FIELDS[component])
        return value

    def items(self) -> Iterator[Tuple[Component, Optional[BindingValue]]]:
        """(component, value) pairs in ordinal order."""
        for component in Component:
            yield component, self.get(component)


_FIELDS: Dict[Component, str] = {c: c.name.lower() for c in Component}


@dataclass(frozen=True)
class DisplayText:
    """A display text an export wrote: its bytes, the ANSI code page they are in, and the text.

    ``raw`` is the bytes before the first zero of the buffer (1 to 32 of them); ``text`` is those
    bytes decoded with ``code_page``, the code page the library writes in (``GetACP()``, or the
    recorded machine's with the replay build), whatever the bytes are. An export that wrote no
    text gives no ``DisplayText`` at all (``None``).
    """

    raw: bytes
    text: str
    code_page: int

    def __str__(self) -> str:
        return self.text


@dataclass(frozen=True)
class MachineValues:
    """Everything the library gives for this machine, each export called once."""

    bindings: BindingValues
    computer_name: Optional[DisplayText]
    local_ipv4: Optional[DisplayText]
    user_name: Optional[DisplayText]
    virtual_machine_flag: int

    @property
    def is_virtual_machine(self) -> bool:
        """Whether the processor announces a hypervisor (the flag is 0x80000000 then, not 1)."""
        return self.virtual_machine_flag != 0
