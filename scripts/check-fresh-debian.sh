#!/usr/bin/env bash
# Checks the README's two commands the way a new user meets them: a clean clone of this
# repository in a fresh Debian 12 root file system where nothing was installed by hand, running
# scripts/run-probe.sh and then scripts/run-tests.sh as root, with the .NET SDK of this machine
# (which no Debian package provides) mounted read-only inside.
#
# Usage: scripts/check-fresh-debian.sh [WORK_DIR]      (default: /var/tmp/orv-fresh-debian)
#
# The first run makes a minimal Debian 12 root with debootstrap (installed on this machine with
# apt-get when missing) and keeps it as a tarball in WORK_DIR; every run, the first included,
# unpacks that tarball into a new root, so nothing installed by an earlier run is there. The
# clone is of the commit checked out here (HEAD), never of uncommitted changes. The log of the
# two commands is WORK_DIR/run.log. Needs root, the network (apt-get in the new root) and about
# 5 GB of disk; it takes a while, mostly downloading packages.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/var/tmp/orv-fresh-debian}
mirror=${ORV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=$work/bookworm-minbase.tar
root=$work/root

if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh-debian.sh: run as root (debootstrap, chroot and mounts need it)" >&2
  exit 1
fi
if ! command -v dotnet >/dev/null 2>&1; then
  echo "check-fresh-debian.sh: missing the .NET SDK 8 or later (dotnet on PATH), which the fresh root is given" >&2
  exit 1
fi
mkdir -p "$work"

# The file systems a chroot needs from the host, and their removal; nothing under the root may
# be deleted while any of them is still mounted there. The root itself is bound onto itself so
# that, as on a real machine, / is a mount point (unshare --mount needs one to make it private).
# (The list is read whole first: grep -q leaving early must not turn a found mount into a
# failed pipeline.)
mounted_under_root() { grep -q -e "^$root/" -e "^$root\$" <<<"$(findmnt -rn -o TARGET)"; }
unmount_all() {
  local target
  for target in "$root/usr/share/dotnet" "$root/dev/pts" "$root/dev" "$root/proc" "$root/sys" "$root"; do
    if findmnt -rn "$target" >/dev/null 2>&1; then umount -R "$target" || umount -lR "$target"; fi
  done
}
mount_all() {
  # Private, so that what is mounted below it is not copied to its peers on this machine.
  mount --bind "$root" "$root" && mount --make-private "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
}
trap unmount_all EXIT

if [ ! -f "$base" ]; then
  if ! command -v debootstrap >/dev/null 2>&1; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  rm -rf "$work/base"
  echo "making a minimal Debian 12 root (debootstrap --variant=minbase bookworm)"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { echo "debootstrap failed: see $work/debootstrap.log" >&2; exit 1; }
  tar -C "$work/base" -cf "$base.partial" . && mv "$base.partial" "$base"
  rm -rf "$work/base"
fi

unmount_all
if mounted_under_root; then
  echo "check-fresh-debian.sh: something is still mounted under $root; not deleting it" >&2
  exit 1
fi
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"

# As a new user gets it: only what is committed, with no build folder.
git clone --quiet --no-local --no-hardlinks "$repo" "$root/root/OrvNativeSupport"
git -C "$root/root/OrvNativeSupport" checkout --quiet --detach "$(git -C "$repo" rev-parse HEAD)"

cp /etc/resolv.conf "$root/etc/resolv.conf"
# What the Debian installer (or any image) writes and debootstrap does not: a machine has these.
[ -e "$root/etc/hosts" ] || printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
[ -e "$root/etc/hostname" ] || echo debian >"$root/etc/hostname"
mount_all
# The .NET SDK is not a Debian package: the one of this machine, read-only, with this machine's
# NuGet configuration and the certificates its feed is reached with, so that a restore inside
# reaches the same feed.
dotnet_root=$(dirname "$(readlink -f "$(command -v dotnet)")")
mkdir -p "$root/usr/share/dotnet" "$root/root/.nuget/NuGet" "$root/opt/orv-host"
mount --bind "$dotnet_root" "$root/usr/share/dotnet" && mount -o remount,bind,ro "$root/usr/share/dotnet"
ln -sfn /usr/share/dotnet/dotnet "$root/usr/bin/dotnet"
nuget_config=$HOME/.nuget/NuGet/NuGet.Config
[ -f "$nuget_config" ] && cp "$nuget_config" "$root/root/.nuget/NuGet/NuGet.Config"
cp /etc/ssl/certs/ca-certificates.crt "$root/opt/orv-host/ca-certificates.crt"
dotnet_environment=(SSL_CERT_FILE=/opt/orv-host/ca-certificates.crt)
while IFS= read -r setting; do dotnet_environment+=("$setting"); done < <(env | grep -E '^(DOTNET_|NUGET_)' || true)

echo "running the README's two commands in $root (log: $work/run.log)"
status=0
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${dotnet_environment[@]}" \
  /bin/bash -c 'cd /root/OrvNativeSupport && scripts/run-probe.sh && scripts/run-tests.sh' >"$work/run.log" 2>&1 ||
  status=$?
# Whatever the commands left running in the new root (a Wine server waiting out its timeout) is
# ended before the mounts go: only processes whose root directory is ours.
for proc in /proc/[0-9]*; do
  [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill "${proc#/proc/}" 2>/dev/null || true
done
sleep 1
unmount_all
tail -n 5 "$work/run.log"
if [ "$status" -eq 0 ]; then
  echo "check-fresh-debian.sh: both commands passed in a fresh Debian 12 root"
else
  echo "check-fresh-debian.sh: FAILED (status $status); the whole log is $work/run.log" >&2
fi
exit "$status"
