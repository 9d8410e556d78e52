# Sourced by the Wine test drivers: firmware strings of our choosing for Wine's WMI classes.
# Wine's Win32_BaseBoard takes Manufacturer, Product, SerialNumber and Version, and Win32_BIOS
# its Manufacturer, from /sys/class/dmi/id (wine-notes.md), one byte per UTF-16 code unit,
# without the line end. Inside a private mount namespace /sys/class becomes a tmpfs holding
# the other class folders of a fresh sysfs and a dmi/id folder of our own; nothing outside the
# namespace sees it.

# Must run as root inside `unshare --mount --propagation private`.
orv_firmware_folder() {
  orv_sysfs=$(mktemp -d /tmp/orv-sysfs.XXXXXX) || return 1
  mount -t sysfs sysfs "$orv_sysfs" || return 1
  mount -t tmpfs tmpfs /sys/class || return 1
  local folder name
  for folder in "$orv_sysfs"/class/*; do
    name=${folder##*/}
    [ "$name" = dmi ] && continue
    mkdir "/sys/class/$name" && mount --bind "$folder" "/sys/class/$name" || return 1
  done
  mkdir -p /sys/class/dmi/id
}

# Only an empty folder is removed: the fresh sysfs is let go first, lazily, as the class
# folders are still bound from it.
orv_firmware_folder_cleanup() {
  [ -n "${orv_sysfs:-}" ] || return 0
  umount -l "$orv_sysfs" 2>/dev/null
  rmdir "$orv_sysfs" 2>/dev/null
}

# orv_set_firmware BOARD_VENDOR BOARD_NAME BOARD_SERIAL BOARD_VERSION BIOS_VENDOR
orv_set_firmware() {
  local id=/sys/class/dmi/id
  printf '%s\n' "$1" >"$id/board_vendor" && printf '%s\n' "$2" >"$id/board_name" &&
    printf '%s\n' "$3" >"$id/board_serial" && printf '%s\n' "$4" >"$id/board_version" &&
    printf '%s\n' "$5" >"$id/bios_vendor"
}

orv_text_hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# The bytes each binding gathers under Wine for those strings, as hex, in property-list order.
# Wine answers Model, Name and Tag "Base Board" and the BIOS Description, Name, SerialNumber and
# Version with texts of its own; every other listed property fails to read. Code page 1252 gives
# one byte per code unit, and a byte read as U+00A0..U+00FF comes back as itself.
orv_board_hex() {  # same arguments as orv_set_firmware
  local fixed='Base Board'
  printf '%s' "$(orv_text_hex "$1")$(orv_text_hex "$fixed")$(orv_text_hex "$fixed")$(orv_text_hex "$2")"
  printf '%s' "$(orv_text_hex "$3")$(orv_text_hex "$fixed")$(orv_text_hex "$4")"
}
orv_bios_hex() {
  local fixed='Default System BIOS'
  printf '%s' "$(orv_text_hex "$fixed")$(orv_text_hex "$5")$(orv_text_hex "$fixed")$(orv_text_hex 0)"
  printf '%s' "$(orv_text_hex 'WINE   - 1')"
}
