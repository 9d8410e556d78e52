"""One ``read_all()`` against the twelve plain export calls, through the same replay build in the
same process: the ratio is what the package adds to the calls a host would make anyway.

Usage: read_all_benchmark.py REPLAY_LIBRARY SNAPSHOT [--rounds N] [--json]

The plain calls are those of the shortest correct host: a zeroed 32-byte buffer for each buffer
export and the call, with prototypes set once. The rest of a read is the package's own work,
shown in parts: the code page asked once per read, the guard bytes around each buffer and their
check, and the values made of the bytes (BindingValue, the decoded DisplayText, MachineValues).
"""

from __future__ import annotations

import argparse
import ctypes
import json
import sys
import time
from pathlib import Path
from typing import Any, Callable, Dict, List

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "src"))

from orv_native_support import NativeSupport  # noqa: E402
from orv_native_support._ansi_text import decode_ansi  # noqa: E402
from orv_native_support._buffer_call import binding_bytes, call_once, display_bytes  # noqa: E402
from orv_native_support._native import BUFFER_EXPORTS  # noqa: E402
from orv_native_support.values import BindingValue, DisplayText  # noqa: E402

REPEATS = 7


def plain_calls(library_path: str) -> Callable[[], None]:
    library = ctypes.CDLL(library_path)
    buffer_type = ctypes.c_ubyte * 32
    exports = []
    for name in BUFFER_EXPORTS:
        function = getattr(library, name)
        function.argtypes = [ctypes.POINTER(ctypes.c_ubyte)]
        function.restype = None
        exports.append(function)
    flag = library.IsVirtualMachine
    flag.argtypes = []
    flag.restype = ctypes.c_uint32

    def twelve_calls() -> None:
        for export in exports:
            export(buffer_type())
        flag()

    return twelve_calls


def per_call(action: Callable[[], Any], rounds: int) -> float:
    """The least time of one call over REPEATS runs of ``rounds`` calls, in microseconds."""
    best = float("inf")
    for _ in range(REPEATS):
        start = time.perf_counter()
        for _ in range(rounds):
            action()
        best = min(best, (time.perf_counter() - start) / rounds)
    return best * 1e6


def measure(library: str, snapshot: str, rounds: int) -> Dict[str, float]:
    support = NativeSupport(library=library)
    support.load_snapshot(snapshot)
    loaded = support._library()  # the package's own loaded library, for the parts below
    exports = [loaded.buffer_exports[name] for name in BUFFER_EXPORTS]
    written = [call_once(name, loaded.buffer_exports[name]) for name in BUFFER_EXPORTS]
    code_page = loaded.ansi_code_page()

    def guarded_calls() -> None:
        for name, export in zip(BUFFER_EXPORTS, exports):
            call_once(name, export)
        loaded.virtual_machine_flag()

    def values_made() -> None:
        for raw in written[:8]:
            value = binding_bytes(raw)
            if value is not None:
                BindingValue(value)
        for raw in written[8:]:
            text = display_bytes(raw)
            if text is not None:
                DisplayText(text, decode_ansi(text, code_page), code_page)

    plain = plain_calls(library)
    support.read_all()
    results = {
        "plainCalls": per_call(plain, rounds),
        "readAll": per_call(support.read_all, rounds),
        "guardedCalls": per_call(guarded_calls, rounds),
        "codePage": per_call(loaded.ansi_code_page, rounds),
        "values": per_call(values_made, rounds),
    }
    results["ratio"] = results["readAll"] / results["plainCalls"]
    return results


def main(argv: List[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("library")
    parser.add_argument("snapshot")
    parser.add_argument("--rounds", type=int, default=2000)
    parser.add_argument("--json", action="store_true", help="print the figures as one JSON object")
    args = parser.parse_args(argv)
    results = measure(args.library, args.snapshot, args.rounds)
    if args.json:
        print(json.dumps(results, indent=2))
        return 0
    plain, read_all = results["plainCalls"], results["readAll"]
    print(f"twelve plain export calls   {plain:8.2f} us")
    print(f"read_all()                  {read_all:8.2f} us   ratio {results['ratio']:.2f}")
    print(f"  of which, beyond the plain calls ({read_all - plain:.2f} us):")
    print(f"  guard bytes and their check   {results['guardedCalls'] - plain:8.2f} us")
    print(f"  the code page, once           {results['codePage']:8.2f} us")
    print(f"  values made of the bytes      {results['values']:8.2f} us")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
