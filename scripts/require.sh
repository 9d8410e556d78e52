# Sourced by the build and test scripts: each stops at once with one line naming what this
# machine lacks, rather than failing later in ways that point elsewhere.

# orv_require PROGRAM:PACKAGE ... : every program must be on PATH (PACKAGE is the Debian package
# that has it, which scripts/bootstrap.sh installs).
orv_require() {
  local entry missing=()
  for entry in "$@"; do
    command -v "${entry%%:*}" >/dev/null 2>&1 || missing+=("${entry%%:*} (Debian package ${entry#*:})")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local IFS=,
    echo "$(basename "$0"): missing ${missing[*]}; scripts/bootstrap.sh installs them" | sed 's/,/, /g' >&2
    exit 1
  fi
}

# The Wine tests set host names, cut off the network and lay firmware strings and a hosts file over
# the machine's in Linux namespaces of their own. orv_require_wine_test_machine checks all that
# they need and names every missing piece, each on one line with its cause and its fix.
orv_require_wine_test_machine() {  # [MOUNTINFO [HOSTS_FILE]], the machine's own by default
  local missing=0
  # The checks run these; without one, its absence would read as the kernel's fault.
  orv_require unshare:util-linux ip:iproute2
  orv_check_root_mount_point "${1:-}" || missing=1
  orv_check_hosts_file "${2:-}" || missing=1
  # Asked only when the root is a mount point: otherwise it fails for that reason alone.
  [ "$missing" -ne 0 ] || orv_check_namespaces || missing=1
  [ "$missing" -ne 0 ] || orv_check_network_devices || missing=1
  [ "$missing" -eq 0 ] || exit 1
}

orv_precondition_failed() {  # orv_precondition_failed CAUSE FIX
  echo "$(basename "$0"): $1: $2" >&2
  return 1
}

# unshare --mount makes every mount private, starting at /, which fails when / is not a mount
# point, as in a chroot into a plain folder. The kernel lists in mountinfo only the mounts this
# process can reach, relative to its root, so such a root has no line of its own there.
orv_check_root_mount_point() {  # [MOUNTINFO]
  local mountinfo=${1:-/proc/self/mountinfo}
  if [ ! -r "$mountinfo" ]; then
    orv_precondition_failed "$mountinfo cannot be read, so /proc is not mounted" "mount it (mount -t proc proc /proc)"
  elif ! awk '$5 == "/" { found = 1 } END { exit !found }' "$mountinfo"; then
    orv_precondition_failed "/ is not a mount point (a chroot into a plain folder?), so the Wine tests cannot make their mounts private" \
      "make the root folder a mount point before entering it (mount --bind DIR DIR), or use a container or machine of its own"
  fi
}

# The network tests bind-mount hosts files of their own over /etc/hosts, which needs a file there.
orv_check_hosts_file() {  # [HOSTS_FILE]
  local hosts=${1:-/etc/hosts}
  [ -f "$hosts" ] && return 0
  orv_precondition_failed "$hosts is missing, and the network tests lay their own hosts files over it" \
    "create it (printf '127.0.0.1\\tlocalhost\\n' >$hosts)"
}

orv_check_namespaces() {
  local error
  error=$(unshare --uts --net --mount true 2>&1) && return 0
  error=$(printf '%s\n' "$error" | head -n 1)
  case "$error" in
    *"Operation not permitted"*)
      orv_precondition_failed "the Wine tests cannot create Linux namespaces ($error)" \
        "run as root, and in a container only if it may create namespaces (for example docker run --privileged)" ;;
    *)
      orv_precondition_failed "the Wine tests cannot create Linux namespaces ($error)" \
        "they need root and unshare --uts --net --mount to work here" ;;
  esac
}

# The network tests make veth, ifb and tun devices in namespaces of their own; a kernel without
# one of those drivers (a container cannot load modules) fails them one machine after another.
orv_check_network_devices() {
  local kind error failed=()
  for kind in veth ifb tun; do
    case $kind in
      veth) error=$(unshare --net ip link add orv-check type veth peer name orv-check-peer 2>&1) ;;
      ifb) error=$(unshare --net ip link add orv-check type ifb 2>&1) ;;
      tun) error=$(unshare --net ip tuntap add orv-check mode tun 2>&1) ;;
    esac || failed+=("$kind ($(printf '%s\n' "$error" | head -n 1))")
  done
  [ ${#failed[@]} -eq 0 ] && return 0
  local list=${failed[0]} more
  for more in "${failed[@]:1}"; do list+=", $more"; done
  orv_precondition_failed "the network tests cannot make $list devices in a network namespace" \
    "load the drivers on the host (modprobe veth ifb tun)"
}
