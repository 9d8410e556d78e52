#!/usr/bin/env bash
# The probe's command line: exit status 0 / 1 / 2, a rejected snapshot prints its message on
# standard error and nothing on standard output, and --replay --json prints the fixture's results.
# Usage: probe_cli_test.sh PROBE FIXTURE_DIR [RUNNER...]
set -u
probe=$1
fixtures=$2
shift 2
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect NAME STATUS STDOUT_RULE -- ARGS...
  local name=$1 want=$2 rule=$3
  shift 4
  "${runner[@]}" "$probe" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local ok=1
  [ "$got" -eq "$want" ] || ok=0
  case "$rule" in
    empty) [ ! -s "$work/out" ] || ok=0; [ -s "$work/err" ] || ok=0 ;;
    some) [ -s "$work/out" ] || ok=0 ;;
    *) tr -d '\r' <"$work/out" | cmp -s - "$rule" || ok=0 ;;
  esac
  if [ $ok -eq 1 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: status $got (want $want)"; sed 's/^/     out: /' "$work/out"; sed 's/^/     err: /' "$work/err"
    failures=$((failures + 1))
  fi
}

printf '{"snapshot": 1, "userName": "ab"' >"$work/truncated.json"
printf '{"snapshot": 2}' >"$work/version2.json"
printf '{"snapshot": 1, "os": {"major": -1}}' >"$work/negative.json"
printf '{"snapshot": 1, "drives": {"physical": [{"number": 0, "identify": {"EC": "abc"}}]}}' >"$work/oddhex.json"
printf '[1, 2]' >"$work/array.json"
printf '{"snapshot": 1, "userName": "\\u0100"}' >"$work/widechar.json"

expect help 0 some -- --help
printf 'orvprobe %s\n' "${ORV_PROJECT_VERSION:?}" >"$work/version.txt"
expect version 0 "$work/version.txt" -- --version
expect unknown-option 2 empty -- --frobnicate
expect replay-without-file 2 empty -- --replay
expect replay-and-record 2 empty -- --replay a --record b
expect missing-file 1 empty -- --replay "$work/does-not-exist.json" --json
for bad in truncated version2 negative oddhex array widechar; do
  expect "rejects-$bad" 1 empty -- --replay "$work/$bad.json" --json
done
expect replay-json 0 "$fixtures/windows10.expected.json" -- --replay "$fixtures/windows10.json" --json
expect replay-table 0 some -- --replay "$fixtures/windows10.json"

[ $failures -eq 0 ]
