#!/usr/bin/env bash
# The release as a host developer receives it, from the Windows build folder: the installed
# layout, stripped binaries whose debug files match their debug links, version resources from the
# project version with the company and the copyright, and Authenticode signing with a throwaway
# certificate. check_release.py checks what cpack publishes.
# Usage: check_install.sh BUILD_DIR VERSION OBJDUMP WINDRES NM
set -uo pipefail
build=$1
version=$2
objdump=$3
windres=$4
nm=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }

# Exactly these files, no test program or build leftover among them.
expected="bin/OrvNativeSupportReplay.dll
bin/OrvNativeSupportReplay.dll.debug
bin/OrvNativeSupportX64.dll
bin/OrvNativeSupportX64.dll.debug
bin/orvprobe.exe
bin/orvprobe.exe.debug
include/OrvNativeSupportReplay.h
include/OrvNativeSupportX64.h
lib/OrvNativeSupportReplay.lib
lib/OrvNativeSupportX64.lib
lib/cmake/OrvNativeSupport/OrvNativeSupportConfig.cmake
lib/cmake/OrvNativeSupport/OrvNativeSupportConfigVersion.cmake
lib/cmake/OrvNativeSupport/OrvNativeSupportReplay.cmake
lib/libOrvNativeSupportReplay.dll.a
lib/libOrvNativeSupportX64.dll.a"
found=$(cd "$prefix" && find bin include lib -type f | LC_ALL=C sort)
if [ "$found" = "$expected" ]; then ok "layout"; else fail "layout:"; diff <(echo "$expected") <(echo "$found"); fi
for doc in README.md LICENSE CHANGELOG.md samples/c-host/main.c; do
  [ -f "$prefix/share/doc/OrvNativeSupportX64/$doc" ] || fail "$doc is not under share/doc/OrvNativeSupportX64"
done

# The headers compile as C and as C++, warnings as errors (the sample host covers linking).
for language in c c++; do
  echo '#include "OrvNativeSupportX64.h"
OrvBufferExport pick(void) { return GetBindingWindows; }' |
    x86_64-w64-mingw32-gcc-posix -x "$language" -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" - ||
    fail "the installed header does not compile as $language"
  echo '#include "OrvNativeSupportReplay.h"
OrvReplayLoadSnapshotExport pick(void) { return OrvReplayLoadSnapshot; }' |
    x86_64-w64-mingw32-gcc-posix -x "$language" -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$prefix/include" - ||
    fail "the installed replay header does not compile as $language"
done

# Both import libraries name the twelve exports of the DLL.
for lib in libOrvNativeSupportX64.dll.a OrvNativeSupportX64.lib; do
  names=$("$nm" "$prefix/lib/$lib" 2>/dev/null | grep -o '__imp_[A-Za-z0-9]*' | LC_ALL=C sort -u | tr '\n' ' ')
  want="__imp_GetBindingBios __imp_GetBindingHardDrive __imp_GetBindingMacAddress __imp_GetBindingMotherBoard __imp_GetBindingProcessor __imp_GetBindingUserName __imp_GetBindingVideo __imp_GetBindingWindows __imp_GetDisplayComputerName __imp_GetDisplayLocalIpV4 __imp_GetDisplayUserName __imp_IsVirtualMachine "
  if [ "$names" = "$want" ]; then ok "$lib imports the twelve exports"; else fail "$lib: $names"; fi
done
# The replay library's import libraries: the twelve and its own two.
for lib in libOrvNativeSupportReplay.dll.a OrvNativeSupportReplay.lib; do
  names=$("$nm" "$prefix/lib/$lib" 2>/dev/null | grep -o '__imp_[A-Za-z0-9]*' | LC_ALL=C sort -u | tr '\n' ' ')
  want="__imp_GetBindingBios __imp_GetBindingHardDrive __imp_GetBindingMacAddress __imp_GetBindingMotherBoard __imp_GetBindingProcessor __imp_GetBindingUserName __imp_GetBindingVideo __imp_GetBindingWindows __imp_GetDisplayComputerName __imp_GetDisplayLocalIpV4 __imp_GetDisplayUserName __imp_IsVirtualMachine __imp_OrvReplayAnsiCodePage __imp_OrvReplayLoadSnapshot "
  if [ "$names" = "$want" ]; then ok "$lib imports the fourteen exports"; else fail "$lib: $names"; fi
done

# Stripped, and the debug link names the .debug file beside it with that file's CRC-32.
for name in OrvNativeSupportX64.dll OrvNativeSupportReplay.dll orvprobe.exe; do
  binary=$prefix/bin/$name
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

# The version resource of each binary, from the project version.
IFS=. read -r major minor patch <<<"$version"
for name in OrvNativeSupportX64.dll OrvNativeSupportReplay.dll orvprobe.exe; do
  rc=$("$windres" -i "$prefix/bin/$name" -O rc 2>&1)
  if grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$rc" &&
     grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$rc" &&
     grep -q "VALUE \"OriginalFilename\", \"$name\"" <<<"$rc" &&
     grep -q 'VALUE "CompanyName", "Orv"' <<<"$rc" &&
     grep -q 'VALUE "LegalCopyright", "Copyright (c) [0-9]\{4\} Orv. MIT licence."' <<<"$rc"; then
    ok "$name: version resource $version, company and copyright"
  else
    fail "$name: version resource"; printf '%s\n' "$rc"
  fi
done

# Signing: a throwaway self-signed code-signing certificate; the install script signs when
# given one and verify accepts the result against it, and against no other certificate.
make_cert() {  # make_cert NAME
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Orv test signer $1" \
    -addext keyUsage=critical,digitalSignature -addext extendedKeyUsage=codeSigning \
    -keyout "$work/$1.key" -out "$work/$1.pem" >/dev/null 2>&1
}
make_cert signer && make_cert stranger || fail "openssl could not make a test certificate"
signed=$work/signed
if cmake -DCMAKE_INSTALL_PREFIX="$signed" -DORV_SIGNING_CERT="$work/signer.pem" -DORV_SIGNING_KEY="$work/signer.key" \
     -P "$build/cmake_install.cmake" >"$work/sign.log" 2>&1; then
  for name in OrvNativeSupportX64.dll OrvNativeSupportReplay.dll orvprobe.exe; do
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

# The Linux replay archive, published from packages/: one top folder with the library and both headers, which compile
# with the host compiler as C and as C++; the library exports the fourteen names only.
archive=$prefix/packages/OrvNativeSupportReplay-$version-linux-x86_64.tar.gz
top=OrvNativeSupportReplay-$version-linux-x86_64
listed=$(tar -tzf "$archive" 2>/dev/null | grep -v '/$' | LC_ALL=C sort)
want_listed="$top/include/OrvNativeSupportReplay.h
$top/include/OrvNativeSupportX64.h
$top/lib/libOrvNativeSupportReplay.so"
if [ "$listed" = "$want_listed" ]; then ok "Linux replay archive: lib/ and include/"; else fail "Linux replay archive:"; diff <(echo "$want_listed") <(echo "$listed"); fi
mkdir -p "$work/linux" && tar -xzf "$archive" -C "$work/linux" 2>/dev/null
for language in c c++; do
  echo '#include "OrvNativeSupportReplay.h"
OrvBufferExport pick(void) { return GetBindingWindows; }' |
    gcc -x "$language" -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I"$work/linux/$top/include" - ||
    fail "the Linux archive's headers do not compile as $language"
done
bash "$(dirname "$0")/../replay/check_replay_exports.sh" nm "$work/linux/$top/lib/libOrvNativeSupportReplay.so" ||
  fail "the Linux archive's library"

[ "$failures" -eq 0 ]
