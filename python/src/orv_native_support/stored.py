"""The stored text form of the binding values, version 1, and its strict reader.

A host stores this text at activation and compares it with the machine's values later. It holds
the eight binding values only: display texts are personal data and bind nothing. The .NET
package and orvprobe write the same bytes for the same values.
"""

from __future__ import annotations

import os
from typing import List, Optional, Union

from .values import BindingValue, BindingValues, Component

__all__ = ["format_binding_values", "parse_binding_values", "read_stored_file"]

# A stored text is under a kilobyte; every reader refuses one over 64 KiB before reading further.
MAX_STORED_SIZE = 64 * 1024
TOO_LARGE = "larger than 64 KiB, not a stored text"
HEADER = "orv-binding-values 1"
_VERSION_PREFIX = b"orv-binding-values "
_NONE = "none"
_LINE_COUNT = 1 + len(Component)


def format_binding_values(values: BindingValues) -> str:
    """The stored text of ``values``: nine lines, LF line ends, one final newline."""
    lines = [HEADER]
    for component, value in values.items():
        lines.append(f"{component.export_name} {value.hex if value is not None else _NONE}")
    return "\n".join(lines) + "\n"


def parse_binding_values(text: Union[str, bytes]) -> BindingValues:
    """The values of a stored text; ``ValueError`` naming the line of the first problem.

    The reader accepts exactly what :func:`format_binding_values` writes and nothing else: a
    stored text that was edited, cut short or converted to CR LF line ends is rejected, never
    read as some other set of values. A text over 64 KiB is refused before it is looked at.
    """
    if len(text) > MAX_STORED_SIZE:
        raise ValueError(TOO_LARGE)
    data = text.encode("utf-8", "surrogatepass") if isinstance(text, str) else bytes(text)
    if len(data) > MAX_STORED_SIZE:
        raise ValueError(TOO_LARGE)
    _check_bytes(data)
    lines = data[:-1].split(b"\n")
    _check_header(lines[0])
    values = {}
    for number, component in enumerate(Component, start=2):
        values[component] = _read_value_line(lines, number, component)
    if len(lines) > _LINE_COUNT:
        raise ValueError(f"line {_LINE_COUNT + 1}: unexpected line after the last value")
    return BindingValues.from_mapping(values)


def read_stored_file(path: Union[str, "os.PathLike[str]"]) -> BindingValues:
    """The values of the stored text in the file at ``path``, read as orvprobe reads it.

    ``ValueError`` whose message starts with the path, as orvprobe's does: the file cannot be
    opened or read, it is larger than 64 KiB (found after reading at most one byte more), or it
    is not a stored text.
    """
    name = os.fspath(path)
    try:
        file = open(path, "rb")
    except OSError:
        raise ValueError(f"{name}: cannot open the file") from None
    with file:
        try:
            data = file.read(MAX_STORED_SIZE + 1)
        except OSError:
            raise ValueError(f"{name}: cannot read the file") from None
    try:
        return parse_binding_values(data)
    except ValueError as error:
        raise ValueError(f"{name}: {error}") from None


def _check_bytes(data: bytes) -> None:
    if not data:
        raise ValueError("line 1: the text is empty")
    for index, byte in enumerate(data):
        if byte != 0x0A and not 0x20 <= byte <= 0x7E:
            line = data.count(b"\n", 0, index) + 1
            raise ValueError(f"line {line}: byte 0x{byte:02X} is not allowed (printable ASCII and LF only)")
    if not data.endswith(b"\n"):
        last_line = data.count(b"\n") + 1
        raise ValueError(f"line {last_line}: the last line does not end with a newline")


def _check_header(line: bytes) -> None:
    if line == HEADER.encode("ascii"):
        return
    if line.startswith(_VERSION_PREFIX):
        version = line[len(_VERSION_PREFIX):].decode("ascii")
        raise ValueError(f'line 1: version "{version}" is not supported (this reader knows version 1)')
    raise ValueError(f'line 1: expected "{HEADER}"')


def _read_value_line(lines: List[bytes], number: int, component: Component) -> Optional[BindingValue]:
    name = component.export_name
    if number > len(lines):
        raise ValueError(f'line {number}: expected "{name} <value>", found the end of the text')
    prefix = f"{name} ".encode("ascii")
    line = lines[number - 1]
    value = line[len(prefix):].decode("ascii")
    # The shape first: the name, one space and one word. Only then is the word judged as a value.
    if not line.startswith(prefix) or not value or " " in value:
        raise ValueError(f'line {number}: expected "{name} <value>"')
    if value == _NONE:
        return None
    try:
        return BindingValue.from_hex(value)
    except ValueError:
        raise ValueError(
            f"line {number}: {name}: the value is neither 64 lowercase hex digits nor none") from None
