"""Which exports a recorded machine can answer: the command line's view of a snapshot.

The replay build ends the process (status 70) when asked for an export whose sections the
recording left out, which is right for a host's tests and wrong for the command line: orvprobe
shows such an export as not recorded, or names it and exits 1. So the command line asks the
snapshot's ``recorded`` list first. The table is the one the replay build and orvprobe use; the
package's tests check this copy against orvprobe's answers over a recording of nothing.
"""

from __future__ import annotations

import json
import os
from typing import Dict, FrozenSet, List, Optional, Tuple, Union

# The sections in the order of the snapshot format, in which the missing ones are named.
SECTION_ORDER = ("ansiCodePage", "os", "userName", "computerName", "registry", "sockets",
                 "adapters", "display", "cpuid", "wmi", "drives")

EXPORT_SECTIONS: Dict[str, Tuple[str, ...]] = {
    "GetBindingBios": ("wmi", "ansiCodePage"),
    "GetBindingHardDrive": ("os", "drives"),
    "GetBindingMacAddress": ("adapters",),
    "GetBindingMotherBoard": ("wmi", "ansiCodePage"),
    "GetBindingProcessor": ("cpuid",),
    "GetBindingUserName": ("userName",),
    "GetBindingVideo": ("display",),
    "GetBindingWindows": ("os", "registry"),
    "GetDisplayComputerName": ("computerName",),
    "GetDisplayLocalIpV4": ("sockets",),
    "GetDisplayUserName": ("userName",),
    "IsVirtualMachine": ("cpuid",),
}


class RecordedSections:
    """The sections a snapshot recorded: its ``recorded`` list, or every section without one."""

    def __init__(self, recorded: Optional[FrozenSet[str]]) -> None:
        self._recorded = recorded

    @classmethod
    def of_snapshot(cls, path: Union[str, "os.PathLike[str]"]) -> "RecordedSections":
        """Of a snapshot the replay build has accepted (so a readable document)."""
        with open(path, "rb") as file:
            document = json.loads(file.read().decode("utf-8"))
        recorded = document.get("recorded") if isinstance(document, dict) else None
        return cls(None if recorded is None else frozenset(recorded))

    def not_recorded(self, export: str) -> List[str]:
        """The sections ``export`` reads that were not recorded, in the format's order."""
        if self._recorded is None:
            return []
        needed = EXPORT_SECTIONS[export]
        return [s for s in SECTION_ORDER if s in needed and s not in self._recorded]
