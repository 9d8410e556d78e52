#!/usr/bin/env bash
# The test command's checks of the machine, before it builds anything: each missing precondition
# is named on one line with its cause and its fix, and a machine that has them all passes in
# silence. unshare is a stand-in that answers as the real one did where recorded (a chroot into a
# plain folder, a user without the right) and as ip does for a missing driver, /proc/self/mountinfo
# a fixture.
# Usage: require_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
fixtures=$source_dir/tests/scripts/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir "$work/bin"
cat >"$work/bin/unshare" <<'SH'
#!/bin/sh
echo "unshare $*" >>"$ORV_TEST_UNSHARE_CALLS"
if [ -n "$ORV_TEST_UNSHARE_ERROR" ]; then echo "$ORV_TEST_UNSHARE_ERROR" >&2; exit 1; fi
# A kernel without a driver: what ip says when it cannot make the device.
for kind in $ORV_TEST_MISSING_DEVICES; do
  case "$kind:$*" in
    veth:*"type veth"* | ifb:*"type ifb"*) echo "Error: Unknown device type." >&2; exit 2 ;;
    tun:*"tuntap add"*) echo "open: No such file or directory" >&2; exit 1 ;;
  esac
done
exit 0
SH
chmod +x "$work/bin/unshare"
printf '127.0.0.1\tlocalhost\n' >"$work/hosts"

propagation="unshare: cannot change root filesystem propagation: Invalid argument"
not_permitted="unshare: unshare failed: Operation not permitted"

# name | mountinfo | hosts file | what unshare says (empty: it succeeds) | devices the kernel
# cannot make | lines | what they name, ";" between
cases=(
  "ready machine|machine.mountinfo|$work/hosts|||0|"
  "chroot into a plain folder|chroot.mountinfo|$work/hosts|$propagation||1|/ is not a mount point (a chroot into a plain folder?);mount --bind DIR DIR"
  "no hosts file|machine.mountinfo|$work/missing-hosts|||1|$work/missing-hosts is missing;create it"
  "chroot without a hosts file|chroot.mountinfo|$work/missing-hosts|$propagation||2|/ is not a mount point;$work/missing-hosts is missing"
  "no /proc|no-such.mountinfo|$work/hosts|||1|cannot be read, so /proc is not mounted"
  "namespaces not permitted|machine.mountinfo|$work/hosts|$not_permitted||1|cannot create Linux namespaces ($not_permitted);run as root"
  "namespaces failing otherwise|machine.mountinfo|$work/hosts|unshare: unshare failed: Invalid argument||1|cannot create Linux namespaces (unshare: unshare failed: Invalid argument)"
  "no ifb driver|machine.mountinfo|$work/hosts||ifb|1|cannot make ifb (Error: Unknown device type.) devices;modprobe veth ifb tun"
  "neither ifb nor tun|machine.mountinfo|$work/hosts||ifb tun|1|cannot make ifb (Error: Unknown device type.), tun (open: No such file or directory) devices"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name mountinfo hosts error devices want_lines expected <<<"$entry"
  : >"$work/calls"
  stderr=$(cd "$work" && PATH="$work/bin:$PATH" ORV_TEST_UNSHARE_ERROR=$error ORV_TEST_MISSING_DEVICES=$devices \
    ORV_TEST_UNSHARE_CALLS=$work/calls \
    bash -c '. "$1/scripts/require.sh"; orv_require_wine_test_machine "$2" "$3"; echo "passed" >&2' \
    run-tests.sh "$source_dir" "$fixtures/$mountinfo" "$hosts" 2>&1)
  problem=""
  if [ -z "$expected" ]; then
    [ "$stderr" = passed ] || problem="expected silence and success, got: $stderr"
    for call in '--uts --net --mount' 'type veth' 'type ifb' 'tuntap add'; do
      grep -q -- "$call" "$work/calls" || problem="${problem:+$problem; }not tried: $call"
    done
  else
    IFS=';' read -r -a parts <<<"$expected"
    lines=$(printf '%s\n' "$stderr" | grep -c .)
    for part in "${parts[@]}"; do
      grep -F -q -- "$part" <<<"$stderr" || problem="no line naming '$part'"
    done
    grep -q '^passed$' <<<"$stderr" && problem="it went on"
    case "$expected" in
      "/ is not a mount point"*)
        # The root's own fault is named; the namespaces' failure follows from it and is not.
        [ -s "$work/calls" ] && problem="unshare was tried on a root that is no mount point" ;;
    esac
    # Each missing precondition on one line of its own.
    [ "$lines" -eq "$want_lines" ] ||
      problem="${problem:+$problem; }expected $want_lines line(s), got $lines: $stderr"
    grep -v -q '^run-tests.sh: ' <<<"$stderr" && problem="${problem:+$problem; }a line without the program's name: $stderr"
  fi
  if [ -z "$problem" ]; then echo "ok   $name"; else echo "FAIL $name: $problem"; failures=$((failures + 1)); fi
done

# Without ip on PATH the device checks cannot run: ip is named as missing, not the kernel's drivers.
mkdir "$work/no-ip"
for program in bash awk head basename sed; do ln -s "$(command -v "$program")" "$work/no-ip/$program"; done
ln -s "$work/bin/unshare" "$work/no-ip/unshare"
stderr=$(cd "$work" && PATH="$work/no-ip" ORV_TEST_UNSHARE_ERROR="" ORV_TEST_MISSING_DEVICES="" ORV_TEST_UNSHARE_CALLS=$work/calls \
  bash -c '. "$1/scripts/require.sh"; orv_require_wine_test_machine "$2" "$3"; echo "passed" >&2' \
  run-tests.sh "$source_dir" "$fixtures/machine.mountinfo" "$work/hosts" 2>&1)
if grep -q '^run-tests.sh: missing ip (Debian package iproute2)' <<<"$stderr" && ! grep -q -e modprobe -e passed <<<"$stderr"; then
  echo "ok   no ip program"
else
  echo "FAIL no ip program: $stderr"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
