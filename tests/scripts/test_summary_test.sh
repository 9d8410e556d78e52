#!/usr/bin/env bash
# The summary at the end of the test command, over runs recorded from ctest (--output-junit and
# its printed log): it names every failing test with the cases inside it that failed, each kind
# of failure as the tests print it, and its closing line counts what ran.
# Usage: test_summary_test.sh SOURCE_DIR PYTHON
set -uo pipefail
source_dir=$1
python=$2
fixtures=$source_dir/tests/scripts/fixtures
failures=0

# run | status | lines the summary must hold, each whole, "|" between
cases=(
  "failing-run|1|failing-run: 6 of 8 tests failed|  Digest.PadsFiftyFiveBytes (Failed)|    /orv/source/unit.cpp:3: Failure|  network_script (Failed)|    FAIL two-adapters: GetBindingMacAddress 5f00 expected 77aa|    FAIL no-hosts-file: hosts|  crashing (Subprocess aborted)|    last output: last words before the end|  hanging (Timeout)|    last output: round 1|  sanitized_overflow (Failed)|    SUMMARY: AddressSanitizer: heap-buffer-overflow ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:799 in __interceptor_memset|  python_package (Failed)|    ERROR: test_loads_the_replay_library (test_wheel.WheelTest.test_loads_the_replay_library)|    FAIL: test_rejects_an_empty_text (test_wheel.WheelTest.test_rejects_an_empty_text)|summary: 2 passed, 6 failed"
  "passing-run|0|=== summary|summary: 2 passed, 0 failed, 1 skipped"
  "no-such-run|1|summary: 0 passed, 0 failed, 1 preset without results"
  # ctest counts a test it could not start among the failed ones, though its JUnit file marks it
  # as skipped; only a test that asked to be skipped is one.
  "not-run|1|not-run: 3 of 5 tests failed|  unbuilt_program (Not Run)|    not run: Unable to find executable|  needs_data (Not Run)|    not run: Required Files Missing|  after_setup (Not Run)|    not run: Fixture dependency failed|summary: 1 passed, 3 failed, 1 skipped"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry"
  run=${fields[0]} want_status=${fields[1]}
  summary=$("$python" "$source_dir/scripts/test-summary.py" "$fixtures/$run")
  status=$?
  problem=""
  [ "$status" -eq "$want_status" ] || problem="status $status, expected $want_status"
  for line in "${fields[@]:2}"; do
    grep -F -x -q -- "$line" <<<"$summary" || problem="${problem:+$problem; }no line '$line'"
  done
  # Passing tests and GoogleTest's own repetition of a case's name stay out of it.
  grep -E -q 'Digest.MatchesTheVectors|passing_script|\[  FAILED  \] Digest' <<<"$summary" &&
    problem="${problem:+$problem; }names what did not fail, or a case twice"
  # The totals close the summary.
  [ "$(tail -n 1 <<<"$summary")" = "${fields[-1]}" ] || problem="${problem:+$problem; }the totals are not the last line"
  if [ -z "$problem" ]; then echo "ok   $run"; else echo "FAIL $run: $problem"; printf '%s\n' "$summary"; failures=$((failures + 1)); fi
done

[ "$failures" -eq 0 ]
