#!/usr/bin/env bash
# Installs, with apt-get, exactly the Debian packages the build and the tests use, where this
# machine lacks them. Checked on a fresh Debian 12 root by scripts/check-fresh-debian.sh.
# Usage: scripts/bootstrap.sh [native|windows|hosts|all]   (default: all)
set -euo pipefail

want=${1:-all}
# The portable build and its tests (presets native, native-clang, native-sanitize).
native_packages=(
  cmake ninja-build g++ clang
  libclang-rt-14-dev  # AddressSanitizer and UndefinedBehaviorSanitizer runtimes for clang 14
  libgtest-dev libgmock-dev
  libssl-dev          # OpenSSL's SHA-256, the digest tests' independent reference
  nlohmann-json3-dev  # snapshots (the probe and its tests)
  python3             # the published reference values' own checker (reference/check.py)
  libbenchmark-dev    # Google Benchmark: the native benchmarks (scripts/run-benchmarks.sh)
)
# The Windows build and everything run under Wine (preset windows, scripts/run-probe.sh).
windows_packages=(
  cmake ninja-build nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix  # with binutils-mingw-w64: objdump, nm and windres for the PE and release checks
  wine64
  coreutils util-linux  # od, sha256sum; unshare for the Wine tests' namespaces
  iproute2              # ip: the adapters, addresses and routes the Wine tests make in their namespaces
  xxd                   # hex to bytes in the network Wine test
  locales               # the locale sources localedef compiles for the Wine tests' ANSI code pages
  python3               # the release checks (ZIP files, debug links) and JSON reading in the Wine tests
  llvm                  # llvm-dlltool makes the MSVC import library
  osslsigncode openssl  # signing the release with a throwaway certificate
  mono-mcs mono-runtime mono-devel  # xbuild (and its mcs) for the package's packages.config consumer, run under mono
  nuget                 # the package's test installs it from a local feed
  python3-pip python3-setuptools python3-wheel  # the install makes the release's Python wheel
  unzip                 # the README's testing guide unpacks the NuGet package with it, as its reader does
)
# The host packages, tested in real runtimes against the replay library (preset native).
hosts_packages=(
  mono-mcs mono-runtime mono-devel  # mono runs the net462 assembly's tests (the .NET SDK, not a Debian package, builds it)
  libicu72 libgssapi-krb5-2 ca-certificates  # what the .NET SDK (not a Debian package: see the README) needs to run and restore
  nuget                             # installing the NuGet package from a local feed
  python3-pip python3-setuptools python3-wheel  # building the wheel and installing it for win_amd64
  mypy                                          # checking the Python package's type hints (--strict)
)

case "$want" in
  native) packages=("${native_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  hosts) packages=("${hosts_packages[@]}") ;;
  all) packages=("${native_packages[@]}" "${windows_packages[@]}" "${hosts_packages[@]}") ;;
  *) echo "usage: $0 [native|windows|hosts|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (run as root, or install them): ${missing[*]}" >&2
  exit 1
fi
# apt-get's own lines go to a log of their own: with -qq and no pseudo-terminal there is no
# progress bar, but dpkg still prints four lines for every package it sets up (about 570 for the
# 140 packages a fresh Debian 12 needs for the Windows build alone). The test log gets one line
# before and one after, and the end of the apt log when it fails.
log=$(mktemp /tmp/orv-bootstrap-apt.XXXXXX.log)
echo "installing ${#missing[@]} Debian packages with apt-get (log: $log): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
started=$SECONDS
if ! { apt-get update -qq && apt-get install -y -qq -o=Dpkg::Use-Pty=0 --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "$(basename "$0"): apt-get failed (the end of its log is above, the whole of it in $log)" >&2
  exit 1
fi
echo "installed them in $((SECONDS - started)) s"
