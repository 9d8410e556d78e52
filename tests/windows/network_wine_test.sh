#!/bin/bash
# The network exports live under Wine, in network namespaces of this script's own: each machine
# gets adapters with chosen hardware addresses and interface indexes, addresses, routes, a host
# name and sometimes a hosts file, and the expectations are computed here from those facts (the
# digest with sha256sum over bytes built in the shell), never by the library. Each machine also
# runs orvprobe --record and --replay, which must give the live results.
#
# Usage: network_wine_test.sh WINE64 WINESERVER DLL HOST_TEST_EXE ORVPROBE_EXE
#
# Wine behaviours relied on (measured, see wine-notes.md):
#  - In a network namespace, veth and ifb devices are listed with type 6 and the address they
#    were given, tun devices with type 1; loopback is never listed; the order is the interface
#    index. 16 adapters without IPv4 addresses fit the library's 11264 bytes, 17 do not; with
#    loopback up, its address takes room too (48 bytes per IPv4 address), and 16 no longer fit.
#  - For its own host name Wine answers the IPv4 addresses of the adapters, the interface of
#    the default route first; with no IPv4 route it reads /etc/hosts, every matching line in
#    file order. gethostname fails for a name of 64 characters.
#  - Wine's network service lives as long as its wineserver: every machine starts and ends a
#    server of its own inside its namespaces.
set -u

wine=$1
wineserver=$2
dll=$3
host_test=$4
probe=$5

if [ "${ORV_NET_MACHINE:-}" = "" ]; then
  # The prefix is made once, itself in a namespace with no network.
  if [ "${ORV_NET_OUTER:-}" != 1 ]; then
    exec env ORV_NET_OUTER=1 unshare --net --uts "$0" "$@"
  fi
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# The bytes GetBindingMacAddress digests for Ethernet addresses given in list order: bytes 5, 4,
# 3 and 2 of each, in that order.
mac_bytes() {
  local mac
  for mac in "$@"; do
    IFS=: read -r _ _ b2 b3 b4 b5 <<<"$mac"
    printf '%s%s%s%s' "$b5" "$b4" "$b3" "$b2"
  done
}
mac_digest() {
  [ $# -eq 0 ] && { echo none; return; }
  mac_bytes "$@" | xxd -r -p | sha256sum | cut -d' ' -f1
}

# --- One machine, inside its own network, UTS and mount namespaces ------------------------------
if [ -n "${ORV_NET_MACHINE:-}" ]; then
  work=$ORV_NET_WORK
  fail() { echo "FAIL $ORV_NET_MACHINE: $*"; exit 1; }
  ifb() { ip link add "$1" index "$2" address "$3" type ifb && ip link set "$1" up || fail "ifb $1"; }
  pair() {  # pair NAME INDEX MAC PEER PEER_INDEX PEER_MAC
    ip link add "$1" index "$2" address "$3" type veth peer name "$4" index "$5" address "$6" &&
      ip link set "$1" up && ip link set "$4" up || fail "veth $1"
  }
  hosts() {  # a hosts file of the given lines, for this namespace only
    printf '%s\n' "$@" >"$work/hosts.$ORV_NET_MACHINE"
    mount --bind "$work/hosts.$ORV_NET_MACHINE" /etc/hosts || fail "hosts"
  }
  set_host_name() { printf '%s' "$1" >/proc/sys/kernel/hostname || fail "host name $1"; }

  macs=()
  ipv4=none
  recorded_adapters=""  # when set: how many adapters the recording must list
  recorded_result=""    # when set: the GetAdaptersInfo result the recording must carry
  case $ORV_NET_MACHINE in
    mixed-order)
      # Made in another order than their indexes; a veth pair is two adapters.
      ifb orv-last 40 02:00:4c:4f:4f:50
      pair orv-first 20 00:1a:2b:3c:4d:5e orv-peer 30 00:11:22:33:44:55
      ip addr add 10.20.30.40/24 dev orv-first
      set_host_name orv-mixed
      macs=(00:1a:2b:3c:4d:5e 00:11:22:33:44:55 02:00:4c:4f:4f:50)
      ipv4=10.20.30.40 ;;
    equal-low-bytes)
      ifb orv-a 10 aa:bb:01:02:03:04
      ifb orv-b 11 cc:dd:01:02:03:04
      ip tuntap add orv-tun mode tun && ip link set orv-tun up || fail tun  # type 1: passed over
      # No IPv4 route: the host name is looked up in the hosts file, first line first.
      hosts "127.0.0.1 localhost" "192.0.2.7 orv-hosts" "198.51.100.9 orv-hosts"
      set_host_name orv-hosts
      macs=(aa:bb:01:02:03:04 cc:dd:01:02:03:04)
      ipv4=192.0.2.7 ;;
    default-route-first)
      ifb orv-x 10 02:00:00:00:01:0a
      ifb orv-y 11 02:00:00:00:01:0b
      ip addr add 10.1.0.5/24 dev orv-x
      ip addr add 172.16.0.5/24 dev orv-y
      ip route add default via 172.16.0.1 dev orv-y || fail route
      set_host_name orv-route
      macs=(02:00:00:00:01:0a 02:00:00:00:01:0b)
      ipv4=172.16.0.5 ;;
    no-adapters-no-name)
      # Only loopback, and a host name nobody knows.
      hosts "127.0.0.1 localhost"
      set_host_name orv-nobody ;;
    sixteen-adapters)
      for i in $(seq 1 16); do
        mac=02:00:00:00:00:$(printf %02x "$i")
        ifb "orv$i" $((100 + i)) "$mac"
        macs+=("$mac")
      done
      # Without IPv4 addresses: 16 records of 704 bytes fill the buffer exactly.
      hosts "127.0.0.1 localhost" "203.0.113.255 orv-sixteen"
      set_host_name orv-sixteen
      ipv4=203.0.113.255 ;;
    sixteen-adapters-loopback-up)
      # Loopback is not listed, but its address takes room in Wine's answer: 16 no longer fit.
      # The recording must say so, as the list alone would replay as fitting.
      ip link set lo up
      for i in $(seq 1 16); do ifb "orv$i" $((100 + i)) 02:00:00:00:00:$(printf %02x "$i"); done
      hosts "127.0.0.1 localhost" "203.0.113.1 orv-sixteen"
      set_host_name orv-sixteen
      recorded_adapters=16
      recorded_result=111
      ipv4=203.0.113.1 ;;
    seventeen-adapters)
      # Every adapter is there, but the list does not fit the library's buffer.
      for i in $(seq 1 17); do ifb "orv$i" $((100 + i)) 02:00:00:00:00:$(printf %02x "$i"); done
      hosts "127.0.0.1 localhost" "10.0.0.1 orv-seventeen" "10.0.0.2 orv-seventeen"
      set_host_name orv-seventeen
      ipv4=10.0.0.1 ;;
    longest-address)
      # 15 characters, the longest an IPv4 text can be: all of it must be written.
      ifb orv-a 10 02:00:00:00:00:15
      ip addr add 192.168.100.200/24 dev orv-a
      set_host_name orv-longest
      macs=(02:00:00:00:00:15)
      ipv4=192.168.100.200 ;;
    host-name-63)
      ifb orv-a 10 02:00:00:00:00:63
      ip addr add 10.63.0.1/24 dev orv-a
      set_host_name "$(printf 'h%.0s' $(seq 1 63))"
      macs=(02:00:00:00:00:63)
      ipv4=10.63.0.1 ;;
    host-name-64)
      # gethostname cannot fit 64 characters and the zero in 64 bytes.
      ifb orv-a 10 02:00:00:00:00:64
      ip addr add 10.64.0.1/24 dev orv-a
      set_host_name "$(printf 'h%.0s' $(seq 1 64))"
      macs=(02:00:00:00:00:64) ;;
    *) fail "unknown machine" ;;
  esac

  expected_mac=$(mac_digest "${macs[@]}")
  status=0
  "$wine" "$host_test" "$(winpath "$dll")" "mac_digest=$expected_mac" "ipv4=$ipv4" >"$work/host.$ORV_NET_MACHINE" 2>&1 ||
    status=1
  grep -E 'MacAddress|LocalIpV4|failed' "$work/host.$ORV_NET_MACHINE" | grep -v 'export table\|GetProcAddress'
  cd "$work" || fail "cd"
  "$wine" orvprobe.exe --json >"live.$ORV_NET_MACHINE" 2>&1 &&
    "$wine" orvprobe.exe --record "recorded.$ORV_NET_MACHINE" &&
    "$wine" orvprobe.exe --replay "recorded.$ORV_NET_MACHINE" --json >"replayed.$ORV_NET_MACHINE" 2>&1 || status=1
  for member in GetBindingMacAddress GetDisplayLocalIpV4; do
    live=$(grep "\"$member\"" "live.$ORV_NET_MACHINE")
    replayed=$(grep "\"$member\"" "replayed.$ORV_NET_MACHINE")
    if [ -n "$live" ] && [ "$live" = "$replayed" ]; then
      echo "ok   $member: record then replay gives the live result"
    else
      echo "FAIL $member: live ${live:-missing}, replayed ${replayed:-missing}"
      status=1
    fi
  done
  recording="recorded.$ORV_NET_MACHINE"
  if [ -n "$recorded_adapters" ]; then
    listed=$(grep -c '"type":' "$recording")
    result=$(sed -n 's/^ *"result": \([0-9]*\).*/\1/p' "$recording")
    if [ "$listed" = "$recorded_adapters" ] && [ "$result" = "$recorded_result" ]; then
      echo "ok   the recording lists $listed adapters and the result $result"
    else
      echo "FAIL the recording lists $listed adapters (expected $recorded_adapters) and the result ${result:-none} (expected $recorded_result)"
      status=1
    fi
  fi
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  exit $status
fi

# --- The driver ---------------------------------------------------------------------------------
work=$(mktemp -d /tmp/orv-net-test.XXXXXX) || exit 1
export WINEPREFIX=$work/prefix
cleanup() {
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$probe" "$work/orvprobe.exe" && cp "$dll" "$work/" || exit 1
"$wine" wineboot -i >/dev/null 2>&1 || { echo "FAIL wineboot -i"; exit 1; }
"$wineserver" -w

failures=0
for machine in mixed-order equal-low-bytes default-route-first no-adapters-no-name sixteen-adapters \
  sixteen-adapters-loopback-up seventeen-adapters longest-address host-name-63 host-name-64; do
  echo
  echo "=== $machine"
  env ORV_NET_MACHINE="$machine" ORV_NET_WORK="$work" unshare --net --uts --mount "$0" "$@" ||
    failures=$((failures + 1))
done
if [ "$failures" -eq 0 ]; then echo; echo "all network machines passed"; fi
exit "$failures"
