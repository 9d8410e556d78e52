#!/usr/bin/env python3
"""The end of the test command's log: every failing test of every preset, with the cases inside
it that failed, read from the test's own output, then one line of totals.

Usage: test-summary.py BUILD_DIR...
Each BUILD_DIR holds ctest-results.xml (ctest --output-junit) and ctest.log (what ctest printed),
both written by scripts/run-tests.sh; the folder's name is the preset's.
Exit status 0 when every test of every folder passed, 1 otherwise.
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

# Lines that name what failed inside one test, in the forms the tests here print them.
CASE_LINES = [
    re.compile(r"^FAIL\b.*"),                                   # the script tests' cases, unittest's
    re.compile(r"^ERROR: \S+ \(.*\)$"),                          # a unittest case that raised
    re.compile(r"^\S.*:\d+: Failure$"),                          # a GoogleTest expectation
    re.compile(r"^\[  FAILED  \] (?!\d+ tests?, listed below)\S+"),  # a GoogleTest case
    re.compile(r"^==\d+==\s?ERROR: .*"),                         # AddressSanitizer, libFuzzer
    re.compile(r"^WARNING: ThreadSanitizer: .*"),
    re.compile(r"^\S.*: runtime error: .*"),                     # UndefinedBehaviorSanitizer
    re.compile(r"^SUMMARY: \w+Sanitizer: .*"),
    re.compile(r"^\s+Failed \S.* \[[^]]*\]$"),                  # an xunit case under dotnet test
    re.compile(r"^\s+\S.* \[FAIL\]$"),                          # an xunit case under its console runner
]
MOST_LINES_PER_TEST = 12
# "  7 - sanitized_overflow (Failed)" in the list ctest prints at its end.
FAILED_TEST_LINE = re.compile(r"^\s*\d+ - (.+) \((.+)\)$")


def failing_cases(test_name, output):
    """The lines of a test's output that name a failed case, each once, in order."""
    found = []
    for line in output.splitlines():
        line = line.rstrip()
        if not any(pattern.match(line) for pattern in CASE_LINES):
            continue
        # A GoogleTest case run as its own test repeats the test's name: nothing new.
        if line.startswith("[  FAILED  ] ") and line[13:].split(" ")[0] == test_name:
            continue
        if line not in found:
            found.append(line)
    return found


def last_output_line(output):
    lines = [line.rstrip() for line in output.splitlines() if line.strip()]
    return lines[-1] if lines else None


def reasons(log_path):
    """ctest's reason for each failed test (Failed, Timeout, Subprocess aborted, ...)."""
    found = {}
    if os.path.exists(log_path):
        with open(log_path, encoding="utf-8", errors="replace") as log:
            for line in log:
                match = FAILED_TEST_LINE.match(line.rstrip("\n"))
                if match:
                    found[match.group(1)] = match.group(2)
    return found


def skipped_on_request(case):
    """A test that ctest skipped because it asked to be (its skip return code or output): the
    JUnit file marks a test ctest could not start (no executable, a required file or a fixture's
    set-up missing) as skipped too, while ctest counts that one among the failed."""
    if case.get("status") == "disabled":
        return True
    skipped = case.find("skipped")
    return case.get("status") == "notrun" and skipped is not None and skipped.get("message", "").startswith("SKIP_")


def summarize(build_dir, out):
    """Prints the failures of one preset; returns (passed, failed, skipped)."""
    preset = os.path.basename(os.path.normpath(build_dir))
    results = os.path.join(build_dir, "ctest-results.xml")
    if not os.path.exists(results):
        out.append("%s: no test results (%s is missing: its build or ctest did not finish)" % (preset, results))
        return None
    why = reasons(os.path.join(build_dir, "ctest.log"))
    passed = failed = skipped = 0
    lines = []
    for case in ElementTree.parse(results).getroot().iter("testcase"):
        status = case.get("status")
        if status == "run":
            passed += 1
            continue
        if skipped_on_request(case):
            skipped += 1
            continue
        failed += 1
        name = case.get("name")
        output = case.findtext("system-out") or ""
        lines.append("  %s (%s)" % (name, why.get(name, "Not Run" if status == "notrun" else "Failed")))
        if status == "notrun":
            reason = case.find("skipped")
            lines.append("    not run: " + (reason.get("message", "") if reason is not None else "no reason given"))
            continue
        cases = failing_cases(name, output)
        for line in cases[:MOST_LINES_PER_TEST]:
            lines.append("    " + line)
        if len(cases) > MOST_LINES_PER_TEST:
            lines.append("    ... and %d more" % (len(cases) - MOST_LINES_PER_TEST))
        if not cases:
            last = last_output_line(output)
            lines.append("    last output: " + last if last else "    no output")
    if failed:
        out.append("%s: %d of %d tests failed" % (preset, failed, passed + failed + skipped))
        out.extend(lines)
    return passed, failed, skipped


def main(build_dirs):
    if not build_dirs:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = []
    totals = [0, 0, 0]
    unfinished = 0
    for build_dir in build_dirs:
        counts = summarize(build_dir, out)
        if counts is None:
            unfinished += 1
            continue
        for i, count in enumerate(counts):
            totals[i] += count
    passed, failed, skipped = totals
    print("=== summary")
    for line in out:
        print(line)
    closing = "summary: %d passed, %d failed" % (passed, failed)
    if skipped:
        closing += ", %d skipped" % skipped
    if unfinished:
        closing += ", %d preset%s without results" % (unfinished, "" if unfinished == 1 else "s")
    print(closing)
    return 1 if failed or unfinished else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
