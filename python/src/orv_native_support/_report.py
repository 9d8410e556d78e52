"""The command line's output forms, those of orvprobe: the JSON object, the table, the states."""

from __future__ import annotations

import json
from typing import Dict, List, Optional, Union

from .comparison import Comparison
from .values import DisplayText, MachineValues

_NAME_WIDTH = 24
JsonValue = Union[str, int, None]


def _displays(values: MachineValues) -> Dict[str, Optional[DisplayText]]:
    return {
        "GetDisplayComputerName": values.computer_name,
        "GetDisplayLocalIpV4": values.local_ipv4,
        "GetDisplayUserName": values.user_name,
    }


def results_object(values: MachineValues) -> Dict[str, JsonValue]:
    """Export name to value in ordinal order: binding values as 64 hex digits, display texts as
    the hex of their bytes (those before the first zero), ``None`` for no value, the flag as a
    number."""
    result: Dict[str, JsonValue] = {}
    for component, value in values.bindings.items():
        result[component.export_name] = None if value is None else value.hex
    for name, text in _displays(values).items():
        result[name] = None if text is None else text.raw.hex()
    result["IsVirtualMachine"] = values.virtual_machine_flag
    return result


def results_json(values: MachineValues) -> str:
    """The results as orvprobe --json prints them."""
    return json.dumps(results_object(values), indent=2) + "\n"


def quoted_bytes(raw: bytes) -> str:
    """A display text's bytes as orvprobe shows them: printable ASCII as it is, every other
    byte (and the quote and backslash) as ``\\xNN``, in quotes. The table shows bytes, not a
    decoded text: a name can then neither move the terminal's cursor nor be mistaken for
    another one with lookalike letters."""
    shown = "".join(chr(b) if 0x20 <= b <= 0x7E and b not in b'"\\' else f"\\x{b:02x}" for b in raw)
    return f'"{shown}"'


def results_table(values: MachineValues) -> str:
    """A table for people, one export a line, as orvprobe prints it."""
    lines: List[str] = []
    for component, value in values.bindings.items():
        lines.append(component.export_name.ljust(_NAME_WIDTH) + ("none" if value is None else value.hex))
    for name, text in _displays(values).items():
        lines.append(name.ljust(_NAME_WIDTH) + ("none" if text is None else quoted_bytes(text.raw)))
    flag = values.virtual_machine_flag
    presence = "hypervisor present" if flag != 0 else "no hypervisor"
    lines.append("IsVirtualMachine".ljust(_NAME_WIDTH) + f"{presence} ({flag})")
    return "\n".join(lines) + "\n"


def states_text(comparison: Comparison, as_json: bool = False) -> str:
    """One ``NAME STATE`` line per binding export, or the ``{"components": {...}}`` object."""
    if as_json:
        return json.dumps({"components": dict(comparison.as_names())}, indent=2) + "\n"
    return "".join(f"{c.export_name} {s.value}\n" for c, s in comparison.items())
