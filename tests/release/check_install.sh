#!/usr/bin/env bash
# The release as a host developer receives it, from the Windows build folder: the installed
# layout and the two archives for hosts' tests beside it, stripped binaries whose debug files
# match their debug links, version resources from the project version with the company and the
# copyright (and the replay DLL's saying what it is), Authenticode signing with a throwaway
# certificate that never reaches the replay DLL, and the Linux archive's probe over its own
# reference cases. check_release.py checks what cpack publishes.
# Usage: check_install.sh BUILD_DIR VERSION OBJDUMP WINDRES NM
set -uo pipefail
build=$1
version=$2
objdump=$3
windres=$4
nm=$5
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }

# Exactly these files, no test program, replay build or build leftover among them.
expected="bin/OrvNativeSupportX64.dll
bin/OrvNativeSupportX64.dll.debug
bin/orvprobe.exe
bin/orvprobe.exe.debug
include/OrvNativeSupportX64.h
include/stored/binding_values.h
include/stored/comparison.h
include/stored/match_policy.h
include/stored/stored_text.h
lib/OrvNativeSupportX64.lib
lib/cmake/OrvNativeSupport/OrvNativeSupportConfig.cmake
lib/cmake/OrvNativeSupport/OrvNativeSupportConfigVersion.cmake
lib/libOrvNativeSupportX64.dll.a
lib/libOrvStoredValues.a"
found=$(cd "$prefix" && find bin include lib -type f | LC_ALL=C sort)
if [ "$found" = "$expected" ]; then ok "layout"; else fail "layout:"; diff <(echo "$expected") <(echo "$found"); fi
for doc in README.md LICENSE CHANGELOG.md samples/c-host/main.c; do
  [ -f "$prefix/share/doc/OrvNativeSupportX64/$doc" ] || fail "$doc is not under share/doc/OrvNativeSupportX64"
done

# The archives for hosts' tests, published from packages/: each under one top folder, holding
# exactly these files.
listed() {  # listed ARCHIVE
  case $1 in
    *.zip) python3 -c 'import sys, zipfile; print("\n".join(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not n.endswith("/")))' "$1" ;;
    *) tar -tzf "$1" | grep -v '/$' ;;
  esac 2>/dev/null | LC_ALL=C sort
}
replay_top=OrvNativeSupportReplay-$version-win64
replay_zip=$prefix/packages/$replay_top.zip
want_zip="$replay_top/bin/OrvNativeSupportReplay.dll
$replay_top/bin/OrvNativeSupportReplay.dll.debug
$replay_top/include/OrvNativeSupportReplay.h
$replay_top/include/OrvNativeSupportX64.h
$replay_top/lib/OrvNativeSupportReplay.lib
$replay_top/lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfig.cmake
$replay_top/lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfigVersion.cmake
$replay_top/lib/libOrvNativeSupportReplay.dll.a"
got_zip=$(listed "$replay_zip")
if [ "$got_zip" = "$want_zip" ]; then ok "Windows replay archive: the DLL, its import libraries, headers and package"
else fail "Windows replay archive:"; diff <(echo "$want_zip") <(echo "$got_zip"); fi
mkdir -p "$work/replay" &&
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$replay_zip" "$work/replay" 2>/dev/null
replay=$work/replay/$replay_top

linux_top=OrvNativeSupportX64-$version-linux-x86_64-testing
linux_archive=$prefix/packages/$linux_top.tar.gz
want_linux=$({
  printf '%s\n' bin/orvprobe include/OrvNativeSupportReplay.h include/OrvNativeSupportX64.h \
    include/stored/binding_values.h include/stored/comparison.h include/stored/match_policy.h include/stored/stored_text.h \
    lib/cmake/OrvNativeSupport/OrvNativeSupportConfig.cmake lib/cmake/OrvNativeSupport/OrvNativeSupportConfigVersion.cmake \
    lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfig.cmake \
    lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfigVersion.cmake \
    lib/libOrvNativeSupportReplay.so lib/libOrvStoredValues.a
  (cd "$source" && find reference -type f -not -path '*/__pycache__/*')
} | sed "s|^|$linux_top/|" | LC_ALL=C sort)
got_linux=$(listed "$linux_archive")
if [ "$got_linux" = "$want_linux" ]; then ok "Linux archive: the probe, the libraries, headers, packages and reference/"
else fail "Linux archive:"; diff <(echo "$want_linux") <(echo "$got_linux"); fi
mkdir -p "$work/linux" && tar -xzf "$linux_archive" -C "$work/linux" 2>/dev/null
linux=$work/linux/$linux_top

# The headers compile as C and as C++, warnings as errors (the sample host covers linking); the
# stored values' headers as C++17, each alone, with nothing but the installed include/: a header
# that includes one that is not installed fails here.
for language in c c++; do
  echo '#include "OrvNativeSupportX64.h"
OrvBufferExport pick(void) { return GetBindingWindows; }' |
    x86_64-w64-mingw32-gcc-posix -x "$language" -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" - ||
    fail "the installed header does not compile as $language"
  echo '#include "OrvNativeSupportReplay.h"
OrvReplayLoadSnapshotExport pick(void) { return OrvReplayLoadSnapshot; }' |
    x86_64-w64-mingw32-gcc-posix -x "$language" -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$replay/include" - ||
    fail "the Windows replay archive's header does not compile as $language"
  echo '#include "OrvNativeSupportReplay.h"
OrvBufferExport pick(void) { return GetBindingWindows; }' |
    gcc -x "$language" -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$linux/include" - ||
    fail "the Linux archive's headers do not compile as $language"
done
for header in binding_values comparison match_policy stored_text; do
  echo "#include \"stored/$header.h\"" |
    x86_64-w64-mingw32-g++-posix -x c++ -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" - ||
    fail "the installed stored/$header.h does not compile alone as C++17 from include/"
  echo "#include \"stored/$header.h\"" | g++ -x c++ -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$linux/include" - ||
    fail "the Linux archive's stored/$header.h does not compile alone as C++17 from include/"
done

# The import libraries name the twelve exports of the DLL; the replay library's, the twelve and
# its own two.
twelve="__imp_GetBindingBios __imp_GetBindingHardDrive __imp_GetBindingMacAddress __imp_GetBindingMotherBoard __imp_GetBindingProcessor __imp_GetBindingUserName __imp_GetBindingVideo __imp_GetBindingWindows __imp_GetDisplayComputerName __imp_GetDisplayLocalIpV4 __imp_GetDisplayUserName __imp_IsVirtualMachine "
for lib in "$prefix/lib/libOrvNativeSupportX64.dll.a" "$prefix/lib/OrvNativeSupportX64.lib" \
           "$replay/lib/libOrvNativeSupportReplay.dll.a" "$replay/lib/OrvNativeSupportReplay.lib"; do
  names=$("$nm" "$lib" 2>/dev/null | grep -o '__imp_[A-Za-z0-9]*' | LC_ALL=C sort -u | tr '\n' ' ')
  case $lib in
    *Replay*) want="${twelve}__imp_OrvReplayAnsiCodePage __imp_OrvReplayLoadSnapshot " ;;
    *) want=$twelve ;;
  esac
  if [ "$names" = "$want" ]; then ok "$(basename "$lib") imports its exports"; else fail "$(basename "$lib"): $names"; fi
done

# Stripped, and the debug link names the .debug file beside it with that file's CRC-32.
shipped=("$prefix/bin/OrvNativeSupportX64.dll" "$prefix/bin/orvprobe.exe" "$replay/bin/OrvNativeSupportReplay.dll")
for binary in "${shipped[@]}"; do
  name=$(basename "$binary")
  sections=$("$objdump" -h "$binary")
  if grep -q '\.debug_' <<<"$sections"; then fail "$name still holds debug sections"; fi
  grep -q '\.debug_info' <<<"$("$objdump" -h "$binary.debug")" || fail "$name.debug holds no .debug_info"
  link=$("$objdump" -s -j .gnu_debuglink "$binary" 2>/dev/null | sed -n 's/^ [0-9a-f]\{4,\} \(\([0-9a-f]\{2,8\} \)\{1,4\}\).*/\1/p' | tr -d ' \n')
  python3 - "$link" "$name.debug" "$binary.debug" <<'PY' && ok "$name: stripped, debug link matches" || fail "$name: debug link"
import sys, zlib
link, name, path = bytes.fromhex(sys.argv[1]), sys.argv[2].encode(), sys.argv[3]
# The section is the file name, a zero, padding to 4 bytes, then the CRC-32 little-endian.
end = (len(name) + 1 + 3) // 4 * 4
ok = link[:len(name)] == name and link[len(name)] == 0 and \
     int.from_bytes(link[end:end + 4], "little") == zlib.crc32(open(path, "rb").read())
sys.exit(0 if ok else 1)
PY
done

# The version resource of each binary, from the project version. The replay DLL's says what it
# is where Windows shows a file's details: a description of its own and the special-build flag
# with its text; the production binaries carry neither.
IFS=. read -r major minor patch <<<"$version"
value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"\$/\1/p" <<<"$2"; }
production_description=$(value FileDescription "$("$windres" -i "$prefix/bin/OrvNativeSupportX64.dll" -O rc 2>&1)")
for binary in "${shipped[@]}"; do
  name=$(basename "$binary")
  rc=$("$windres" -i "$binary" -O rc 2>&1)
  if grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$rc" &&
     grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$rc" &&
     grep -q "VALUE \"OriginalFilename\", \"$name\"" <<<"$rc" &&
     grep -q 'VALUE "CompanyName", "Orv"' <<<"$rc" &&
     grep -q 'VALUE "LegalCopyright", "Copyright (c) [0-9]\{4\} Orv. MIT licence."' <<<"$rc"; then
    ok "$name: version resource $version, company and copyright"
  else
    fail "$name: version resource"; printf '%s\n' "$rc"
  fi
  description=$(value FileDescription "$rc")
  flags=$(sed -n 's/^ *FILEFLAGS \(0x[0-9a-f]*\|[0-9]*\)$/\1/p' <<<"$rc")
  special=$(value SpecialBuild "$rc")
  if [ "$name" = OrvNativeSupportReplay.dll ]; then
    if [ "$description" != "$production_description" ] && grep -q 'snapshot' <<<"$description" &&
       grep -q 'for tests only' <<<"$description" && (( (flags & 0x20) != 0 )) && grep -q 'tests' <<<"$special"; then
      ok "$name: described as the replay build, for tests only, and marked a special build"
    else
      fail "$name: its version resource does not say that it answers from a snapshot, for tests: $description / $flags / $special"
    fi
  elif [ -n "$special" ] || (( (flags & 0x20) != 0 )); then
    fail "$name: marked a special build"
  fi
done

# Signing: a throwaway self-signed code-signing certificate; the install script signs when
# given one and verify accepts the result against it, and against no other certificate. The
# replay DLL of the signed install's archive carries no signature at all.
make_cert() {  # make_cert NAME
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Orv test signer $1" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$work/$1.key" -out "$work/$1.pem" >/dev/null 2>&1
}
make_cert signer && make_cert stranger || fail "openssl could not make a test certificate"
signed=$work/signed
if cmake -DCMAKE_INSTALL_PREFIX="$signed" -DORV_SIGNING_CERT="$work/signer.pem" -DORV_SIGNING_KEY="$work/signer.key" \
     -P "$build/cmake_install.cmake" >"$work/sign.log" 2>&1; then
  for name in OrvNativeSupportX64.dll orvprobe.exe; do
    if osslsigncode verify -CAfile "$work/signer.pem" -in "$signed/bin/$name" >"$work/verify.log" 2>&1; then
      ok "$name: signed, verified"
    else
      fail "$name: verify"; cat "$work/verify.log"
    fi
    osslsigncode verify -CAfile "$work/stranger.pem" -in "$signed/bin/$name" >/dev/null 2>&1 &&
      fail "$name: verified against a certificate that did not sign it"
    osslsigncode verify -CAfile "$work/signer.pem" -in "$prefix/bin/$name" >/dev/null 2>&1 &&
      fail "$name: an install without a certificate is signed"
  done
  mkdir -p "$work/signed-replay"
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$signed/packages/$replay_top.zip" "$work/signed-replay" 2>/dev/null
  signed_replay=$work/signed-replay/$replay_top/bin/OrvNativeSupportReplay.dll
  # Entry 4 of the PE data directories is the certificate table: zero in an unsigned image.
  if [ -f "$signed_replay" ] &&
     grep -q '^Entry 4 0\+ 0\+ Security Directory' <<<"$("$objdump" -p "$signed_replay")" &&
     ! osslsigncode extract-signature -in "$signed_replay" -out "$work/replay.sig" >/dev/null 2>&1; then
    ok "OrvNativeSupportReplay.dll: no signature in a signed release"
  else
    fail "OrvNativeSupportReplay.dll of a signed release carries a signature (or is missing)"
  fi
  [ -e "$signed/bin/OrvNativeSupportReplay.dll" ] && fail "a signed install put the replay DLL into bin/"
else
  fail "signed install"; cat "$work/sign.log"
fi
# The NuGet package carries the DLL as installed: the signed one in a signed install.
python3 - "$signed/packages/Orv.NativeSupport.$version.nupkg" "$signed/bin/OrvNativeSupportX64.dll" <<'PY' &&
import sys, zipfile
packed = zipfile.ZipFile(sys.argv[1]).read("runtimes/win-x64/native/OrvNativeSupportX64.dll")
sys.exit(0 if packed == open(sys.argv[2], "rb").read() else 1)
PY
  ok "the NuGet package of a signed install holds the signed DLL" || fail "the signed install's NuGet package holds another DLL"
if cmake -DCMAKE_INSTALL_PREFIX="$work/half" -DORV_SIGNING_CERT="$work/signer.pem" \
     -P "$build/cmake_install.cmake" >/dev/null 2>&1; then
  fail "a certificate without its key installed unsigned files without complaint"
fi

# The Linux archive on its own: the library exports the fourteen names only, and its probe gives
# every published value of its own reference cases (the checker of reference/, run from there).
bash "$source/tests/replay/check_replay_exports.sh" nm "$linux/lib/libOrvNativeSupportReplay.so" ||
  fail "the Linux archive's library"
if python3 "$linux/reference/check.py" "$linux/bin/orvprobe" >"$work/reference.log" 2>&1; then
  ok "the Linux archive's probe gives the published values of its reference cases"
else
  fail "the Linux archive's probe over its reference cases:"; cat "$work/reference.log"
fi
# And the work of a licence designer on a build server, with the archive alone: a reference
# machine stored, changed by a machine event, and matched.
office=$linux/reference/cases/office-desktop.snapshot.json
"$linux/bin/orvprobe" --replay "$office" --store >"$work/activation.txt" &&
  "$linux/bin/orvprobe" --replay "$office" --event drive-replaced --record "$work/after.json" 2>/dev/null
"$linux/bin/orvprobe" --replay "$work/after.json" --match "$work/activation.txt" >"$work/match.txt"
status=$?
if [ "$status" = 3 ] && grep -qx 'GetBindingHardDrive *changed' "$work/match.txt" && [ "$(grep -c ' equal$' "$work/match.txt")" = 7 ]; then
  ok "the Linux archive's probe stores a reference machine, replaces its drive and matches the result"
else
  fail "the Linux archive's probe over a drive replacement (status $status):"; cat "$work/match.txt"
fi

# The Linux archive's CMake packages: a C test program linked with OrvNativeSupport::OrvNativeSupportReplay
# answers from the snapshot it is given; OrvNativeSupport is found too, with the stored values alone.
mkdir -p "$work/linux-host"
cat >"$work/linux-host/windows_value.c" <<'C'
#include <stdio.h>
#include "OrvNativeSupportReplay.h"
int main(void) {
  unsigned char value[32] = {0};
  int i;
  GetBindingWindows(value);
  for (i = 0; i < 32; ++i) printf("%02x", value[i]);
  printf("\n");
  return 0;
}
C
cat >"$work/linux-host/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(LinuxHostTests LANGUAGES C CXX)
find_package(OrvNativeSupportReplay 1 REQUIRED)
find_package(OrvNativeSupport 1 REQUIRED)
if(TARGET OrvNativeSupport::OrvNativeSupportX64 OR NOT TARGET OrvNativeSupport::StoredValues)
  message(FATAL_ERROR "off Windows the package gives the stored values alone")
endif()
add_executable(windows_value windows_value.c)
target_link_libraries(windows_value PRIVATE OrvNativeSupport::OrvNativeSupportReplay)
CMAKE
if cmake -S "$work/linux-host" -B "$work/linux-host/build" -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
     -DCMAKE_PREFIX_PATH="$linux" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >"$work/linux-host.log" 2>&1 &&
   cmake --build "$work/linux-host/build" >>"$work/linux-host.log" 2>&1 &&
   [ "$(ORV_SNAPSHOT=$office "$work/linux-host/build/windows_value")" = \
     "$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["GetBindingWindows"])' "${office%.snapshot.json}.expected.json")" ]; then
  ok "a Linux test program linked through the archive's OrvNativeSupportReplay package answers from the snapshot"
else
  fail "the Linux archive's CMake packages:"; cat "$work/linux-host.log"
fi

[ "$failures" -eq 0 ]
