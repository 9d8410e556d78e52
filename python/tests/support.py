"""What the tests share: the repository's folders and the libraries and programs the build made.

The build hands the tests their inputs by environment (see the CMake tests): the replay library
to load, the probe to compare with. The package itself never reads these variables.
"""

from __future__ import annotations

import json
import os
from pathlib import Path
from typing import Any, Dict, List

REPO = Path(__file__).resolve().parents[2]
REFERENCE_CASES = REPO / "reference" / "cases"
COMPARISON_TABLE = REPO / "reference" / "comparison" / "cases.json"
DECODING_TABLE = REPO / "reference" / "decoding" / "display-texts.json"


def required_path(variable: str) -> Path:
    """A file the build gave the tests; missing, the test fails rather than passing unseen."""
    value = os.environ.get(variable)
    if not value:
        raise AssertionError(f"{variable} is not set: run the tests through ctest")
    path = Path(value)
    if not path.is_file():
        raise AssertionError(f"{variable}: {path} does not exist")
    return path


def replay_library() -> Path:
    return required_path("ORV_TEST_REPLAY_LIBRARY")


def orvprobe() -> Path:
    return required_path("ORV_TEST_ORVPROBE")


def reference_cases() -> List[str]:
    """The names of the published reference cases."""
    return sorted(p.name[: -len(".snapshot.json")] for p in REFERENCE_CASES.glob("*.snapshot.json"))


def expected_values(case: str) -> Dict[str, Any]:
    with open(REFERENCE_CASES / f"{case}.expected.json", encoding="utf-8") as file:
        values: Dict[str, Any] = json.load(file)
    return values


def snapshot_path(case: str) -> Path:
    return REFERENCE_CASES / f"{case}.snapshot.json"


SURFACE_TABLE = REPO / "reference" / "surface" / "cases.json"


def surface_table() -> Dict[str, Any]:
    """The shared table of what both host packages give (reference/surface/README.md)."""
    with open(SURFACE_TABLE, encoding="utf-8") as file:
        table: Dict[str, Any] = json.load(file)
    return table


def stand_in_library() -> Path:
    return required_path("ORV_TEST_STAND_IN_LIBRARY")


def package_form(published: Dict[str, Any]) -> Dict[str, Any]:
    """A reference case's published values (what orvprobe --json prints, from two calls that
    tell every byte written) as a package's one call on a zeroed buffer gives them: a display
    text is the bytes before its first zero, and no value when there are none."""
    form: Dict[str, Any] = {}
    for name, value in published.items():
        if name.startswith("GetDisplay") and isinstance(value, str):
            text = bytes.fromhex(value).split(b"\0", 1)[0]
            value = text.hex() if text else None
        form[name] = value
    return form
