#!/usr/bin/env bash
# A new host developer's path: install the release into a prefix, build the shipped C sample
# against it with find_package (warnings as errors, C99), run it under Wine, and check that it
# prints the very values that orvprobe reads from the same DLL. The sample is also linked
# against the MSVC import library, which GNU ld reads too, and run with the replay DLL as a host's
# tests run it.
# Usage: check_sample.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
. "$source/scripts/wine-env.sh"
orv_wine_scratch
failures=0

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
sample=$prefix/share/doc/OrvNativeSupportX64/samples/c-host
flags="-std=c99 -Wall -Wextra -Wpedantic -Werror"
cmake -S "$sample" -B "$work/sample" -G Ninja --toolchain "$source/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$flags" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/sample" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
# shellcheck disable=SC2086
x86_64-w64-mingw32-gcc-posix $flags -I"$prefix/include" "$sample/main.c" "$prefix/lib/OrvNativeSupportX64.lib" \
  -lole32 -o "$work/sample/msvc_import_lib_host.exe"

orv_wine_prefix "$work/wine-prefix"
cd "$work/sample"
"$ORV_WINE" "$prefix/bin/orvprobe.exe" --json >probe.json
# The live explanation runs the probe's own copy of the library code; it fails when the DLL's
# values are not the explained ones, and its values are the probe's.
if "$ORV_WINE" "$prefix/bin/orvprobe.exe" --explain --json >explain.json &&
   python3 -c 'import json, sys; e = json.load(open("explain.json")); p = json.load(open("probe.json"))
sys.exit(0 if len(e) == 12 and all(e[n]["value"] == p[n] for n in p) else 1)'; then
  echo "ok   live --explain gives the DLL's values"
else
  echo "FAIL live --explain"; failures=$((failures + 1))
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
  if printed_values probe.json "$host.txt"; then echo "ok   $host prints the probe's twelve values"; else echo "FAIL $host"; cat "$host.txt"; failures=$((failures + 1)); fi
done

# A host's tests with the replay DLL: the sample, which imports OrvNativeSupportX64.dll by name,
# in a test folder of its own with the replay DLL copied there under that name; and the sample
# linked against the package's replay target. Both print the snapshot's published values.
case_dir=$source/reference/cases
mkdir "$work/replay-test"
cp orv_sample_host.exe "$work/replay-test/"
cp "$prefix/bin/OrvNativeSupportReplay.dll" "$work/replay-test/OrvNativeSupportX64.dll"
mkdir "$work/replay-linked"
cat >"$work/replay-linked/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.21)
project(OrvReplayLinkedHost LANGUAGES C)
find_package(OrvNativeSupport 1 REQUIRED)
add_executable(replay_linked_host "$sample/main.c")
target_link_libraries(replay_linked_host PRIVATE OrvNativeSupport::OrvNativeSupportReplay ole32)
add_custom_command(TARGET replay_linked_host POST_BUILD
  COMMAND \${CMAKE_COMMAND} -E copy_if_different \$<TARGET_RUNTIME_DLLS:replay_linked_host> \$<TARGET_FILE_DIR:replay_linked_host>
  COMMAND_EXPAND_LISTS)
EOF
if cmake -S "$work/replay-linked" -B "$work/replay-linked/build" -G Ninja --toolchain "$source/cmake/mingw-w64-x86_64.cmake" \
     -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="$flags" >"$work/replay-configure.log" 2>&1 &&
   cmake --build "$work/replay-linked/build" >"$work/replay-build.log" 2>&1; then
  :
else
  cat "$work/replay-configure.log" "$work/replay-build.log" 2>/dev/null; failures=$((failures + 1))
fi
for host in "$work/replay-test/orv_sample_host.exe" "$work/replay-linked/build/replay_linked_host.exe"; do
  (cd "$(dirname "$host")" && ORV_SNAPSHOT="$case_dir/office-desktop.snapshot.json" "$ORV_WINE" "$host" >replay.txt) || true
  if printed_values "$case_dir/office-desktop.expected.json" "$(dirname "$host")/replay.txt"; then
    echo "ok   $(basename "$host") with the replay DLL prints the snapshot's values"
  else
    echo "FAIL $(basename "$host") with the replay DLL"; cat "$(dirname "$host")/replay.txt" 2>/dev/null; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
