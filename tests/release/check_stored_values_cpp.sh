#!/usr/bin/env bash
# The C++ host of docs/stored-values.md, built as the page writes it (its cpp block as
# licence_check.cpp, its cmake block as CMakeLists.txt) against the unpacked Linux archive for
# tests, warnings as errors, and run over stored texts that the archive's own probe makes from
# reference machines: its states are the probe's --match states, its decision the policy's, and a
# text that is not a stored text is refused with the reader's message.
# Usage: check_stored_values_cpp.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

top=OrvNativeSupportX64-$version-linux-x86_64-testing
tar -xzf "$build/testing-archives/$top.tar.gz" -C "$work" || { echo "FAIL the Linux archive does not unpack"; exit 1; }
kit=$work/$top
probe=$kit/bin/orvprobe

# The page's blocks, by their language, under its "C++ hosts" heading.
mkdir "$work/host"
python3 - "$source/docs/stored-values.md" "$work/host" <<'PY' || { echo "FAIL the page has no cpp and cmake block under C++ hosts"; exit 1; }
import re, sys
page = open(sys.argv[1], encoding="utf-8").read()
section = page.split("\n## C++ hosts\n", 1)[1].split("\n## ", 1)[0]
blocks = dict(re.findall(r"^```(cpp|cmake)\n(.*?)^```", section, flags=re.M | re.S))
open(sys.argv[2] + "/licence_check.cpp", "w").write(blocks["cpp"])
open(sys.argv[2] + "/CMakeLists.txt", "w").write(blocks["cmake"])
PY
if cmake -S "$work/host" -B "$work/host/build" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_PREFIX_PATH="$kit" \
     -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Werror" >"$work/build.log" 2>&1 &&
   cmake --build "$work/host/build" >>"$work/build.log" 2>&1; then
  ok "the page's C++ host builds against the Linux archive's OrvNativeSupport::StoredValues"
else
  cat "$work/build.log"; echo "FAIL the page's C++ host does not build"; exit 1
fi
check=$work/host/build/licence_check

cases=$source/reference/cases
"$probe" --replay "$cases/office-desktop.snapshot.json" --store >"$work/activation.txt"
while read -r machine decision status; do
  "$probe" --replay "$cases/$machine.snapshot.json" --store >"$work/today.txt"
  "$probe" --replay "$cases/$machine.snapshot.json" --match "$work/activation.txt" >"$work/want.txt"
  echo "$decision" >>"$work/want.txt"
  "$check" "$work/activation.txt" "$work/today.txt" >"$work/got.txt"
  got=$?
  if cmp -s "$work/got.txt" "$work/want.txt" && [ "$got" = "$status" ]; then
    ok "office-desktop's text against $machine's: the probe's states, $decision"
  else
    fail "office-desktop's text against $machine's (status $got):"; diff "$work/got.txt" "$work/want.txt"
  fi
done <<'CASES'
office-desktop accepted 0
standard-user-hex-serial refused 3
windows2000-legacy-key refused 3
CASES

# A text with a CR: the reader's message, as the probe gives it, and status 1.
sed 's/$/\r/' "$work/activation.txt" >"$work/crlf.txt"
"$check" "$work/activation.txt" "$work/crlf.txt" >/dev/null 2>"$work/got.err"
got=$?
"$probe" --replay "$cases/office-desktop.snapshot.json" --match "$work/crlf.txt" 2>"$work/want.err" >/dev/null
if [ "$got" = 1 ] && [ "$(cat "$work/got.err")" = "$(sed 's/^orvprobe: //' "$work/want.err")" ]; then
  ok "a text with CR line ends is refused with the reader's message"
else
  fail "a text with CR line ends: status $got, $(cat "$work/got.err") (the probe: $(cat "$work/want.err"))"
fi
[ "$failures" -eq 0 ]
