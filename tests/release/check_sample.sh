#!/usr/bin/env bash
# A new host developer's path: install the release into a prefix, unpack the replay archive for
# tests beside it, build the shipped samples against both with find_package (warnings as errors,
# C99 and C++17), and run them under Wine: the C host prints the very values that orvprobe reads
# from the same DLL, the C++ host stores and matches them as orvprobe does. The C host is also
# linked against the MSVC import library, which GNU ld reads too. The samples' test build links
# the replay library by its own name and gives each reference machine's published values and
# stored text.
# Usage: check_sample.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
. "$source/scripts/wine-env.sh"
orv_wine_scratch
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$prefix/lib/cmake/OrvNativeSupport/OrvNativeSupportConfigVersion.cmake")
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$prefix/packages/OrvNativeSupportReplay-$version-win64.zip" "$work"
replay=$work/OrvNativeSupportReplay-$version-win64
tar -xzf "$prefix/packages/OrvNativeSupportX64-$version-linux-x86_64-testing.tar.gz" -C "$work"
linux_probe=$work/OrvNativeSupportX64-$version-linux-x86_64-testing/bin/orvprobe

sample=$prefix/share/doc/OrvNativeSupportX64/samples/c-host
flags="-std=c99 -Wall -Wextra -Wpedantic -Werror"
cxx_flags="-std=c++17 -Wall -Wextra -Wpedantic -Werror"
cmake -S "$sample" -B "$work/sample" -G Ninja --toolchain "$source/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix;$replay" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$cxx_flags" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/sample" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
# shellcheck disable=SC2086
x86_64-w64-mingw32-gcc-posix $flags -I"$prefix/include" "$sample/main.c" "$prefix/lib/OrvNativeSupportX64.lib" \
  -lole32 -o "$work/sample/msvc_import_lib_host.exe"

# The production programs and their tests' build each beside their own DLL, and only that one.
dlls() { (cd "$1" && ls -- *.dll 2>/dev/null | tr '\n' ' '); }
if [ "$(dlls "$work/sample")" = "OrvNativeSupportX64.dll " ] && [ "$(dlls "$work/sample/tests")" = "OrvNativeSupportReplay.dll " ]; then
  ok "the programs sit beside OrvNativeSupportX64.dll, their tests' build beside OrvNativeSupportReplay.dll"
else
  fail "DLLs beside the programs: $(dlls "$work/sample"); beside their tests' build: $(dlls "$work/sample/tests")"
fi

orv_wine_prefix "$work/wine-prefix"
orv_wine_keep_server
cd "$work/sample"
"$ORV_WINE" "$prefix/bin/orvprobe.exe" --json >probe.json
# The live explanation runs the probe's own copy of the library code; it fails when the DLL's
# values are not the explained ones, and its values are the probe's.
if "$ORV_WINE" "$prefix/bin/orvprobe.exe" --explain --json >explain.json &&
   python3 -c 'import json, sys; e = json.load(open("explain.json")); p = json.load(open("probe.json"))
sys.exit(0 if len(e) == 12 and all(e[n]["value"] == p[n] for n in p) else 1)'; then
  ok "live --explain gives the DLL's values"
else
  fail "live --explain"
fi

# Whether the sample printed the values of a results file (the probe's --json form, or a reference
# case's expected values).
printed_values() {  # printed_values VALUES.json SAMPLE_OUTPUT
  python3 - "$1" "$2" <<'PY'
import json, sys
probe = json.load(open(sys.argv[1]))
lines = [l.rstrip("\r\n") for l in open(sys.argv[2], encoding="latin-1")]
got = dict((l[:24].strip(), l[24:]) for l in lines)

def shown(name, value):
    # What the sample prints for the probe's answer, by the sample's own rules.
    if name == "IsVirtualMachine":
        return "0x%08x" % value
    if value is None:
        return "none"
    if name.startswith("GetBinding"):
        return value
    text = bytes.fromhex(value).split(b"\0")[0]
    return '"' + "".join(chr(b) if 0x20 <= b <= 0x7E and b not in b'\\"' else "\\x%02x" % b for b in text) + '"'

want = dict((name, shown(name, value)) for name, value in probe.items())
if len(lines) != 12 or got != want:
    for name in want:
        if got.get(name) != want[name]:
            print("  %s: sample %r, probe %r" % (name, got.get(name), want[name]))
    sys.exit(1)
PY
}

for host in orv_sample_host.exe msvc_import_lib_host.exe; do
  "$ORV_WINE" "$host" >"$host.txt"
  if printed_values probe.json "$host.txt"; then ok "$host prints the probe's twelve values"; else fail "$host"; cat "$host.txt"; fi
done

# The C++ host on this machine: its stored text is the probe's, and it matches itself.
"$ORV_WINE" "$prefix/bin/orvprobe.exe" --store >probe-store.txt
if "$ORV_WINE" orv_sample_store.exe store live.txt && cmp -s live.txt probe-store.txt &&
   "$ORV_WINE" orv_sample_store.exe match live.txt >live-match.txt && tail -n 1 live-match.txt | grep -q '^accepted'; then
  ok "orv_sample_store.exe stores the probe's text and accepts this machine against it"
else
  fail "orv_sample_store.exe on this machine"; cat live.txt live-match.txt 2>/dev/null || true
fi

# The tests' build over reference machines: the C host prints a case's published values; the C++
# host stores one machine's text as the probe does, then gives the probe's states against each
# machine and the policy's decision (5 equal, the processor among them).
cases=$source/reference/cases
cd "$work/sample/tests"
if ORV_SNAPSHOT="$cases/office-desktop.snapshot.json" "$ORV_WINE" orv_sample_host_tests.exe >replay.txt &&
   printed_values "$cases/office-desktop.expected.json" replay.txt; then
  ok "orv_sample_host_tests.exe, linked with the replay library, prints the snapshot's values"
else
  fail "orv_sample_host_tests.exe with the replay library"; cat replay.txt 2>/dev/null || true
fi
"$linux_probe" --replay "$cases/office-desktop.snapshot.json" --store >office.txt
if ORV_SNAPSHOT="$cases/office-desktop.snapshot.json" "$ORV_WINE" orv_sample_store_tests.exe store stored.txt &&
   cmp -s stored.txt office.txt; then
  ok "orv_sample_store_tests.exe stores the snapshot's text, as the probe does"
else
  fail "orv_sample_store_tests.exe store"; cat stored.txt 2>/dev/null || true
fi
while read -r machine decision status; do
  "$linux_probe" --replay "$cases/$machine.snapshot.json" --match office.txt >want.txt || true
  echo "$decision" >>want.txt
  got=0
  ORV_SNAPSHOT="$cases/$machine.snapshot.json" "$ORV_WINE" orv_sample_store_tests.exe match office.txt >got.txt || got=$?
  if diff <(tr -d '\r' <got.txt) want.txt >/dev/null && [ "$got" = "$status" ]; then
    ok "orv_sample_store_tests.exe: office-desktop's text on $machine: $decision"
  else
    fail "orv_sample_store_tests.exe on $machine (status $got):"; diff <(tr -d '\r' <got.txt) want.txt || true
  fi
done <<'CASES'
office-desktop accepted 0
standard-user-hex-serial refused 3
nothing-readable refused 3
CASES
[ "$failures" -eq 0 ]
