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

# The Wine tests set host names, cut off the network and lay firmware strings over
# /sys/class/dmi/id in Linux namespaces of their own.
orv_require_namespaces() {
  if ! unshare --uts --net --mount true 2>/dev/null; then
    echo "$(basename "$0"): the Wine tests need to create Linux namespaces (unshare --uts --net --mount), which is not permitted here: run as root, and in a container only if it may create namespaces (for example docker run --privileged)" >&2
    exit 1
  fi
}
