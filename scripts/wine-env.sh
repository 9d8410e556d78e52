# Sourced by the scripts that run Windows programs under Wine: finds wine64 and sets up a
# 64-bit prefix of our own, never the user's ~/.wine.
ORV_WINE=${ORV_WINE:-/usr/lib/wine/wine64}
if [ ! -x "$ORV_WINE" ]; then
  ORV_WINE=$(command -v wine64 || true)
fi
if [ -z "$ORV_WINE" ]; then
  echo "wine64 not found (Debian package wine64)" >&2
  exit 1
fi
ORV_WINESERVER=${ORV_WINESERVER:-$(dirname "$ORV_WINE")/wineserver}
if [ ! -x "$ORV_WINESERVER" ]; then
  ORV_WINESERVER=$(command -v wineserver || echo wineserver)
fi
# Wine starts the server it finds beside wine64; the scripts call the same one.
wineserver() { "$ORV_WINESERVER" "$@"; }
export ORV_WINE ORV_WINESERVER
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Creates the prefix when it is new; about five seconds.
orv_wine_prefix() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$ORV_WINE" wineboot -i >/dev/null 2>&1 || true
    "$ORV_WINESERVER" -w 2>/dev/null || true
  fi
}

# Keeps the prefix's Wine server up until the scratch folder's clean-up ends it (wineserver -k).
# A server that a program started leaves as soon as its last program has ended, so each of a
# script's back-to-back runs starts a session anew, and a run that starts while the previous
# session is ending meets a server on its way out: under load such a run has, now and then,
# ended with status 1 and nothing said. One session for the whole script removes that moment
# (and a session's start from every run). Only for a script that needs no fresh session between
# its runs: Wine reads the computer name when its server starts.
orv_wine_keep_server() {
  "$ORV_WINESERVER" -p
}

# Sets `work` to a scratch folder of the calling script's own (its Wine prefix goes inside it),
# removed when the script exits, after the prefix's Wine server is ended.
orv_wine_scratch() {
  work=$(mktemp -d)
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
}

# Wine takes the ANSI code page from LC_ALL, and the text of the Linux side (the user name) from
# that locale's character set, which glibc knows only for a compiled locale; otherwise every byte
# above 0x7F loses its high bit. orv_wine_locale FOLDER NAME compiles NAME (ja_JP.UTF-8, say)
# into FOLDER, once, and sets orv_locale_env to the variables that run a program in it
# (`env "${orv_locale_env[@]}" ...`); nothing else sees LOCPATH, which hides the machine's locales.
orv_wine_locale() {
  local folder=$1 name=$2
  if [ ! -d /usr/share/i18n/locales ] || ! command -v localedef >/dev/null 2>&1; then
    echo "localedef or /usr/share/i18n/locales missing (Debian packages libc-bin, locales); scripts/bootstrap.sh installs them" >&2
    exit 1
  fi
  mkdir -p "$folder"
  [ -d "$folder/$name" ] || localedef -i "${name%%.*}" -f "${name#*.}" "$folder/$name" >/dev/null 2>&1 ||
    { echo "localedef cannot compile $name" >&2; exit 1; }
  orv_locale_env=("LOCPATH=$folder" "LC_ALL=$name")
}
