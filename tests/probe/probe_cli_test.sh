#!/usr/bin/env bash
# The probe's command line: exit status 0 / 1 / 2, the exact message a failure prints on standard
# error (its first line) with nothing on standard output, and --replay --json printing the
# fixture's results.
# Usage: probe_cli_test.sh PROBE FIXTURE_DIR [RUNNER...]
set -uo pipefail
probe=$1
fixtures=$2
shift 2
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS STDOUT MESSAGE -- ARGS...
#   STDOUT: "none" (and a message is required), "some", or a file the output must equal
#   MESSAGE: the first line of standard error, exactly; "" when it is not checked
expect() {
  local name=$1 want=$2 rule=$3 message=$4
  shift 5
  "${runner[@]}" "$probe" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local ok=1
  [ "$got" -eq "$want" ] || ok=0
  case "$rule" in
    none) [ ! -s "$work/out" ] || ok=0 ;;
    some) [ -s "$work/out" ] || ok=0 ;;
    *) tr -d '\r' <"$work/out" | cmp -s - "$rule" || ok=0 ;;
  esac
  if [ -n "$message" ]; then
    [ "$(head -n 1 "$work/err" | tr -d '\r')" = "$message" ] || ok=0
  fi
  if [ $ok -eq 1 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: status $got (want $want)${message:+, message wanted: $message}"
    sed 's/^/     out: /' "$work/out"; sed 's/^/     err: /' "$work/err"
    failures=$((failures + 1))
  fi
}

printf '{"snapshot": 1, "userName": "ab"' >"$work/truncated.json"
printf '{"snapshot": 2}' >"$work/version2.json"
printf '{"snapshot": 1, "os": {"major": -1}}' >"$work/negative.json"
printf '{"snapshot": 1, "drives": {"physical": [{"number": 0, "identify": {"EC": "abc"}}]}}' >"$work/oddhex.json"
printf '[1, 2]' >"$work/array.json"
printf '{"snapshot": 1, "userName": "\\u0100"}' >"$work/widechar.json"
# Just over the size limit: the probe refuses it by its size, whatever it holds.
head -c $((4 * 1024 * 1024 + 1)) /dev/zero >"$work/huge.json"

expect help 0 some "" -- --help
printf 'orvprobe %s\n' "${ORV_PROJECT_VERSION:?}" >"$work/version.txt"
expect version 0 "$work/version.txt" "" -- --version
expect unknown-option 2 none "orvprobe: unknown argument: --frobnicate" -- --frobnicate
expect replay-without-file 2 none "orvprobe: --replay needs a FILE" -- --replay
expect dll-without-path 2 none "orvprobe: --dll needs a PATH" -- --dll
expect replay-and-record 2 none "orvprobe: give at most one of --replay, --record and --diff" -- --replay a --record b
expect replay-with-dll 2 none "orvprobe: --dll has no meaning with --replay" -- --replay a --dll b
expect record-with-dll 2 none "orvprobe: --dll has no meaning with --record" -- --record a --dll b
expect record-with-json 2 none "orvprobe: --json has no meaning with --record" -- --record a --json
w=$work
expect missing-file 1 none "orvprobe: $w/does-not-exist.json: cannot open the file" -- --replay "$w/does-not-exist.json" --json
expect over-4-mib 1 none "orvprobe: $w/huge.json: larger than 4 MiB, not a snapshot" -- --replay "$w/huge.json"
expect rejects-truncated 1 none \
  "orvprobe: $w/truncated.json: document: malformed JSON, parse error at line 1, column 33: syntax error while parsing object - unexpected end of input; expected '}'" \
  -- --replay "$w/truncated.json" --json
expect rejects-version2 1 none "orvprobe: $w/version2.json: snapshot: unsupported format version 2 (supported: 1)" \
  -- --replay "$w/version2.json"
expect rejects-negative 1 none "orvprobe: $w/negative.json: os.major: out of range 0 to 4294967295" \
  -- --replay "$w/negative.json" --json
expect rejects-oddhex 1 none "orvprobe: $w/oddhex.json: drives.physical[0].identify.EC: odd number of hex digits" \
  -- --replay "$w/oddhex.json" --json
expect rejects-array 1 none "orvprobe: $w/array.json: document: expected an object, found an array" \
  -- --replay "$w/array.json" --json
expect rejects-widechar 1 none "orvprobe: $w/widechar.json: userName: character U+0100 at index 0 is above U+00FF" \
  -- --replay "$w/widechar.json" --json
expect replay-json 0 "$fixtures/windows10.expected.json" "" -- --replay "$fixtures/windows10.json" --json
expect replay-table 0 some "" -- --replay "$fixtures/windows10.json"
# The table for people: "none" for nothing written, display texts as quoted text without their
# terminating zero, code page 1252 letters as \xNN.
expect replay-table-texts 0 "$fixtures/code-page-1252-name.table.txt" "" -- --replay "$fixtures/code-page-1252-name.json"

# --diff: 0 when every value is equal, 3 when some differ, 1 for a rejected snapshot.
sed 's/"ab"/"abc"/' "$fixtures/windows10.json" >"$work/renamed.json"
expect diff-equal 0 some "" -- --diff "$fixtures/windows10.json" "$fixtures/windows10.json"
expect diff-differs 3 some "" -- --diff "$fixtures/windows10.json" "$work/renamed.json" --json
expect diff-rejected 1 none "orvprobe: $w/version2.json: snapshot: unsupported format version 2 (supported: 1)" \
  -- --diff "$fixtures/windows10.json" "$w/version2.json"
expect diff-one-file 2 none "orvprobe: --diff needs two FILEs" -- --diff "$fixtures/windows10.json"
expect diff-with-dll 2 none "orvprobe: --dll has no meaning with --diff" -- --diff a b --dll c
expect explain-with-record 2 none "orvprobe: --explain goes with a live probe or --replay" -- --record a --explain
expect explain-replay 0 some "" -- --replay "$fixtures/windows10.json" --explain --json

# --store and --match: their usage errors; a recording that lacks what a binding reads, and a
# stored file that cannot be read, are failures with nothing printed.
expect store-with-json 2 none "orvprobe: --json has no meaning with --store" -- --replay a --store --json
expect store-and-match 2 none "orvprobe: give at most one of --explain, --store and --match" -- --replay a --store --match b
expect match-and-explain 2 none "orvprobe: give at most one of --explain, --store and --match" -- --replay a --explain --match b
expect match-without-file 2 none "orvprobe: --match needs a FILE" -- --replay a --match
expect store-with-diff 2 none "orvprobe: --store goes with a live probe or --replay" -- --diff a b --store
expect match-with-record 2 none "orvprobe: --match goes with a live probe or --replay" -- --record a --match b
expect store-not-recorded 1 none \
  "orvprobe: $fixtures/recording-without-cpuid.json: the recording left out what GetBindingBios reads: ansiCodePage, wmi" \
  -- --replay "$fixtures/recording-without-cpuid.json" --store
"${runner[@]}" "$probe" --replay "$fixtures/windows10.json" --store >"$work/stored.txt" 2>/dev/null
expect match-not-recorded 1 none \
  "orvprobe: $fixtures/recording-without-cpuid.json: the recording left out what GetBindingBios reads: ansiCodePage, wmi" \
  -- --replay "$fixtures/recording-without-cpuid.json" --match "$work/stored.txt"
expect match-missing-file 1 none "orvprobe: $w/no-such-stored.txt: cannot open the file" \
  -- --replay "$fixtures/windows10.json" --match "$w/no-such-stored.txt"
head -c $((64 * 1024 + 1)) /dev/zero >"$work/huge-stored.txt"
expect match-huge-file 1 none "orvprobe: $w/huge-stored.txt: larger than 64 KiB, not a stored text" \
  -- --replay "$fixtures/windows10.json" --match "$w/huge-stored.txt"
expect match-rejected-snapshot 1 none "orvprobe: $w/version2.json: snapshot: unsupported format version 2 (supported: 1)" \
  -- --replay "$w/version2.json" --match "$work/stored.txt"

# The table says which exports a recording did not cover, and why.
"${runner[@]}" "$probe" --replay "$fixtures/recording-without-cpuid.json" >"$work/table" 2>&1
if tr -d '\r' <"$work/table" | grep -qx 'IsVirtualMachine        (not recorded: cpuid)'; then
  echo "ok   table-not-recorded"
else
  echo "FAIL table-not-recorded"; sed 's/^/     out: /' "$work/table"; failures=$((failures + 1))
fi

# Standard output that cannot be written is a failure that says so, never a silent status 1.
if [ -w /dev/full ]; then
  "${runner[@]}" "$probe" --replay "$fixtures/windows10.json" --json >/dev/full 2>"$work/err"
  got=$?
  if [ $got -eq 1 ] && [ "$(head -n 1 "$work/err" | tr -d '\r')" = "orvprobe: cannot write to standard output" ]; then
    echo "ok   output-not-written"
  else
    echo "FAIL output-not-written: status $got"; sed 's/^/     err: /' "$work/err"; failures=$((failures + 1))
  fi
fi

[ $failures -eq 0 ]
