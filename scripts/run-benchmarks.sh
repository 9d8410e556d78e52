#!/usr/bin/env bash
# The benchmarks: the digest beside OpenSSL's SHA-256 and each export's portable call (native
# build, Google Benchmark), then each export of the DLL beside the bare Win32 calls its source
# makes (Windows build, under Wine on Linux); the Python package's read_all() beside the twelve
# plain calls through the same replay build, and the .NET package's ReadAll() beside them
# (BenchmarkDotNet). Not part of the tests: the figures depend on the
# machine and on what else runs on it.
#
# Usage: scripts/run-benchmarks.sh [native|python|dotnet|wine|all] [options for the native benchmarks]
set -euo pipefail
cd "$(dirname "$0")/.."

want=${1:-all}
[ $# -gt 0 ] && shift
case "$want" in
  native | python | dotnet | wine | all) ;;
  *) echo "usage: $0 [native|python|dotnet|wine|all] [Google Benchmark options]" >&2; exit 2 ;;
esac

if [ "$want" = native ] || [ "$want" = all ]; then
  scripts/bootstrap.sh native >&2
  cmake --preset native >&2
  cmake --build --preset native --target orv_benchmarks >&2
  build/native/bin/orv_benchmarks "$@"
fi

if [ "$want" = python ] || [ "$want" = all ]; then
  scripts/bootstrap.sh native >&2
  cmake --preset native >&2
  cmake --build --preset native --target OrvNativeSupportReplay >&2
  /usr/bin/python3 python/benchmarks/read_all_benchmark.py build/native/lib/libOrvNativeSupportReplay.so \
    reference/cases/office-desktop.snapshot.json
fi

if [ "$want" = dotnet ] || [ "$want" = all ]; then
  scripts/bootstrap.sh native >&2
  cmake --preset native >&2
  cmake --build --preset native --target OrvNativeSupportReplay orv_dotnet_assembly >&2
  NUGET_PACKAGES=$PWD/build/nuget-packages dotnet build dotnet/benchmarks/Orv.NativeSupport.Benchmarks.csproj \
    -c Release --artifacts-path build/native/dotnet/artifacts -nologo -v:q >&2
  dotnet build/native/dotnet/artifacts/bin/Orv.NativeSupport.Benchmarks/release/Orv.NativeSupport.Benchmarks.dll \
    build/native/lib/libOrvNativeSupportReplay.so reference/cases/office-desktop.snapshot.json build/native/dotnet/benchmark-results
fi

if [ "$want" = wine ] || [ "$want" = all ]; then
  scripts/bootstrap.sh windows >&2
  cmake --preset windows >&2
  cmake --build --preset windows --target OrvNativeSupportX64 export_cost >&2
  if [ "$(uname -s)" != Linux ]; then
    exec build/windows/bin/export_cost.exe build/windows/bin/OrvNativeSupportX64.dll
  fi
  . scripts/wine-env.sh
  orv_wine_prefix "$PWD/build/windows/wine-prefix"
  status=0
  "$ORV_WINE" build/windows/bin/export_cost.exe "Z:$(pwd | tr / '\\')\\build\\windows\\bin\\OrvNativeSupportX64.dll" || status=$?
  wineserver -w 2>/dev/null || true
  exit $status
fi
