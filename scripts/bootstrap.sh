#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this machine lacks.
# Usage: scripts/bootstrap.sh [native|windows|all]   (default: all)
set -euo pipefail

want=${1:-all}
native_packages=(cmake ninja-build g++ clang libgtest-dev libgmock-dev libssl-dev nlohmann-json3-dev python3)
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 nlohmann-json3-dev coreutils util-linux iproute2 xxd python3 llvm osslsigncode openssl)

case "$want" in
  native) packages=("${native_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  all) packages=("${native_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [native|windows|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (run as root, or install them): ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
