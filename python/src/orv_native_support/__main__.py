"""``python -m orv_native_support``: this machine's values, stored and compared as orvprobe does."""

from __future__ import annotations

import argparse
import functools
import sys
from typing import Callable, Dict, NoReturn, Optional, Sequence, TextIO

from . import __version__
from ._recorded_sections import EXPORT_SECTIONS, RecordedSections
from ._report import ExportResult, NotRecorded, Results, results_json, results_of, results_table, states_text
from .comparison import compare
from .errors import NativeSupportError
from .machine import NativeSupport
from .stored import format_binding_values, read_stored_file
from .values import BindingValue, BindingValues, Component

PROGRAM = "orv_native_support"
EXIT_OK, EXIT_FAILED, EXIT_USAGE, EXIT_DIFFERENT = 0, 1, 2, 3

_DESCRIPTION = """\
Prints the values of OrvNativeSupportX64.dll for this machine: binding values as hex, display
texts, and the hypervisor flag.

exit status: 0 success (--match: no component changed, appeared or vanished), 1 a failure
(message on standard error, nothing on standard output), 2 usage error, 3 (--match) some
component changed, appeared or vanished.
"""


class _UsageError(Exception):
    pass


class _Parser(argparse.ArgumentParser):
    def error(self, message: str) -> NoReturn:
        raise _UsageError(message)


def _parser() -> argparse.ArgumentParser:
    parser = _Parser(prog=f"python -m {PROGRAM}", description=_DESCRIPTION,
                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--json", action="store_true", help="print one JSON object, as orvprobe --json does")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--store", action="store_true",
                      help="print the binding values in the stored text form")
    mode.add_argument("--match", metavar="FILE",
                      help="compare the stored text in FILE with this machine's values")
    parser.add_argument("--library", metavar="PATH",
                        help="for tests: load this library (the replay build) instead of the DLL in the "
                             "package's folder")
    parser.add_argument("--replay", metavar="SNAPSHOT",
                        help="with the replay library: the machine recorded in SNAPSHOT")
    parser.add_argument("--version", action="version", version=f"{PROGRAM} {__version__}")
    return parser


def _write_exact(stream: TextIO, text: str) -> None:
    # The stored form is LF only: past a text stream on Windows every LF would become CR LF.
    binary = getattr(stream, "buffer", None)
    if binary is not None:
        stream.flush()
        binary.write(text.encode("ascii"))
        binary.flush()
    else:
        stream.write(text)


def _single_reads(support: NativeSupport) -> Dict[str, Callable[[], ExportResult]]:
    reads: Dict[str, Callable[[], ExportResult]] = {
        c.export_name: functools.partial(support.binding, c) for c in Component}
    reads["GetDisplayComputerName"] = support.computer_name
    reads["GetDisplayLocalIpV4"] = support.local_ipv4
    reads["GetDisplayUserName"] = support.user_name
    reads["IsVirtualMachine"] = support.virtual_machine_flag
    return reads


def _read(support: NativeSupport, recorded: Optional[RecordedSections], bindings_only: bool) -> Results:
    """The results, each export called once; one the recorded machine cannot answer is not
    called (the replay build would end the process) but shown as not recorded, as orvprobe does."""
    names = [c.export_name for c in Component] if bindings_only else list(EXPORT_SECTIONS)
    missing = {name: recorded.not_recorded(name) for name in names} if recorded is not None else {}
    if not any(missing.values()):
        if bindings_only:
            return {c.export_name: v for c, v in support.bindings().items()}
        return results_of(support.read_all())
    reads = _single_reads(support)
    return {name: NotRecorded(tuple(missing[name])) if missing[name] else reads[name]() for name in names}


def _bindings_of(results: Results, snapshot: Optional[str]) -> BindingValues:
    values: Dict[Component, Optional[BindingValue]] = {}
    for component in Component:
        result = results[component.export_name]
        if isinstance(result, NotRecorded):
            raise NativeSupportError(f"{snapshot}: the recording left out what {component.export_name} reads: "
                                     f"{', '.join(result.sections)}")
        assert result is None or isinstance(result, BindingValue)
        values[component] = result
    return BindingValues.from_mapping(values)


def _run(args: argparse.Namespace, out: TextIO) -> int:
    stored = None
    if args.match is not None:
        try:
            stored = read_stored_file(args.match)
        except ValueError as error:
            raise NativeSupportError(str(error)) from None
    support = NativeSupport(args.library)
    recorded = None
    if args.replay is not None:
        try:
            support.load_snapshot(args.replay)
        except ValueError as error:
            raise NativeSupportError(str(error)) from None
        recorded = RecordedSections.of_snapshot(args.replay)
    results = _read(support, recorded, bindings_only=stored is not None or args.store)
    if stored is not None:
        comparison = compare(stored, _bindings_of(results, args.replay))
        out.write(states_text(comparison, as_json=args.json))
        return EXIT_OK if comparison.unchanged else EXIT_DIFFERENT
    if args.store:
        _write_exact(out, format_binding_values(_bindings_of(results, args.replay)))
        return EXIT_OK
    _write_exact(out, results_json(results) if args.json else results_table(results))
    return EXIT_OK


def main(argv: Optional[Sequence[str]] = None) -> int:
    """Runs the command line with ``argv`` (default: the process's) and returns the exit status."""
    out, err = sys.stdout, sys.stderr
    try:
        args = _parser().parse_args(list(sys.argv[1:] if argv is None else argv))
        if args.store and args.json:
            raise _UsageError("--json has no meaning with --store")
        if args.replay is not None and args.library is None:
            raise _UsageError("--replay needs the replay library, given with --library PATH")
    except _UsageError as error:
        err.write(f"{PROGRAM}: {error}\n")
        _parser().print_usage(err)
        return EXIT_USAGE
    except SystemExit as leaving:  # --help, --version
        return int(leaving.code or 0)
    try:
        return _run(args, out)
    except (NativeSupportError, OSError) as error:
        err.write(f"{PROGRAM}: {error}\n")
        return EXIT_FAILED


if __name__ == "__main__":
    sys.exit(main())
