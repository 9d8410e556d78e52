#!/usr/bin/env bash
# Two builds of one source tree in different folders ship byte-identical files: the source is
# copied to a folder of another name and length, built there from nothing with the same
# toolchain and build type, installed, and compared file by file with this build's install.
# Usage: check_reproducible.sh BUILD_DIR SOURCE_DIR BUILD_TYPE
set -euo pipefail
build=$1
source=$2
build_type=$3
work=$(mktemp -d /tmp/orv-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The tracked files as they are now (edits included), or the whole tree outside a checkout.
copy=$work/another/source-folder
mkdir -p "$copy"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy" 2>/dev/null || true)
else
  (cd "$source" && tar --exclude=./build -cf - .) | (cd "$copy" && tar -xf -)
fi

other=$work/b
cmake -S "$copy" -B "$other" -G Ninja --toolchain "$copy/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE="$build_type" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$other" -j 4 --target OrvNativeSupportX64 orvprobe OrvNativeSupportX64_msvc_import_lib orv_dotnet_assembly \
  OrvNativeSupportReplay OrvNativeSupportReplay_msvc_import_lib orv_replay_windows_archive orv_replay_linux_archive orv_stored \
  >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; exit 1; }
cmake --install "$build" --prefix "$work/first" >/dev/null
cmake --install "$other" --prefix "$work/second" >/dev/null

status=0
while IFS= read -r file; do
  if cmp -s "$work/first/$file" "$work/second/$file"; then
    echo "ok   $file"
  else
    echo "FAIL $file differs between $build and $other"
    status=1
  fi
done < <(cd "$work/first" && find . -type f | LC_ALL=C sort)
diff -rq "$work/first" "$work/second" >/dev/null || { echo "FAIL the two installs hold different files"; status=1; }
exit $status
