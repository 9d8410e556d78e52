"""The command line's output forms, those of orvprobe: the JSON object, the table, the states."""

from __future__ import annotations

import json
from dataclasses import dataclass
from typing import Dict, List, Tuple, Union

from .comparison import Comparison
from .values import BindingValue, DisplayText, MachineValues

_NAME_WIDTH = 24
JsonValue = Union[str, int, None, Dict[str, List[str]]]


@dataclass(frozen=True)
class NotRecorded:
    """An export the recorded machine cannot answer: the sections it reads that were left out."""

    sections: Tuple[str, ...]


# One export's result: its value (None for no value; the flag as the DLL's number), or why the
# recorded machine has none.
ExportResult = Union[None, BindingValue, DisplayText, int, NotRecorded]
Results = Dict[str, ExportResult]


def results_of(values: MachineValues) -> Results:
    """The twelve results of one read, by export name in ordinal order."""
    results: Results = {c.export_name: v for c, v in values.bindings.items()}
    results["GetDisplayComputerName"] = values.computer_name
    results["GetDisplayLocalIpV4"] = values.local_ipv4
    results["GetDisplayUserName"] = values.user_name
    results["IsVirtualMachine"] = values.virtual_machine_flag
    return results


def _json_value(result: ExportResult) -> JsonValue:
    if isinstance(result, NotRecorded):
        return {"notRecorded": list(result.sections)}
    if isinstance(result, BindingValue):
        return result.hex
    if isinstance(result, DisplayText):
        return result.raw.hex()
    return result


def results_object(results: Results) -> Dict[str, JsonValue]:
    """Export name to value: binding values as 64 hex digits, display texts as the hex of their
    bytes (those before the first zero), ``None`` for no value, the flag as a number, an export
    not recorded as ``{"notRecorded": [sections]}``."""
    return {name: _json_value(result) for name, result in results.items()}


def results_json(results: Results) -> str:
    """The results as orvprobe --json prints them."""
    lines = [f"  {json.dumps(name)}: {json.dumps(value)}" for name, value in results_object(results).items()]
    return "{\n" + ",\n".join(lines) + "\n}\n"


def quoted_bytes(raw: bytes) -> str:
    """A display text's bytes as orvprobe shows them: printable ASCII as it is, every other
    byte (and the quote and backslash) as ``\\xNN``, in quotes. The table shows bytes, not a
    decoded text: a name can then neither move the terminal's cursor nor pass for another one
    with lookalike letters."""
    shown = "".join(chr(b) if 0x20 <= b <= 0x7E and b not in b'"\\' else f"\\x{b:02x}" for b in raw)
    return f'"{shown}"'


def _table_value(result: ExportResult) -> str:
    if isinstance(result, NotRecorded):
        return f"(not recorded: {', '.join(result.sections)})"
    if result is None:
        return "none"
    if isinstance(result, BindingValue):
        return result.hex
    if isinstance(result, DisplayText):
        return quoted_bytes(result.raw)
    return f"{'hypervisor present' if result != 0 else 'no hypervisor'} ({result})"


def results_table(results: Results) -> str:
    """A table for people, one export a line, as orvprobe prints it."""
    return "".join(name.ljust(_NAME_WIDTH) + _table_value(result) + "\n" for name, result in results.items())


def states_text(comparison: Comparison, as_json: bool = False) -> str:
    """One ``NAME STATE`` line per binding export, or the ``{"components": {...}}`` object."""
    if as_json:
        return json.dumps({"components": dict(comparison.as_names())}, indent=2) + "\n"
    return "".join(f"{c.export_name} {s.value}\n" for c, s in comparison.items())
