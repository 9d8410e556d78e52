#!/usr/bin/env bash
# The NuGet package as a .NET user gets it, from the Windows build: installed with the release,
# its zip as NuGet reads it, installed by nuget from a local feed, and used by a packages.config
# program built with xbuild: x64 builds with the DLL beside it (the installed DLL, byte for byte),
# 32-bit builds stop with the package's message, and the x64 program run under mono with the
# replay library prints every published reference value.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR VERSION REPLAY_LIBRARY
set -uo pipefail
build=$1
source=$2
version=$3
replay=$4
work=$(mktemp -d /tmp/orv-nuget.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# mono and nuget keep settings and caches under the home folder: one of our own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export NUGET_PACKAGES=$work/home/.nuget/packages
mkdir -p "$HOME"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }
nupkg=$prefix/packages/Orv.NativeSupport.$version.nupkg
[ -f "$nupkg" ] || { fail "the install holds no packages/Orv.NativeSupport.$version.nupkg"; exit 1; }

# The zip itself: exactly these entries, no directory entries, a content type for every
# extension, the manifest's fields, the readme it names, both targets alike.
python3 - "$nupkg" "$version" "$prefix/bin/OrvNativeSupportX64.dll" <<'PY' || fail "package contents"
import sys, zipfile, xml.etree.ElementTree as ET
path, version, dll = sys.argv[1:4]
z = zipfile.ZipFile(path)
names = [i.filename for i in z.infolist()]
want = sorted(["Orv.NativeSupport.nuspec", "README.md", "[Content_Types].xml", "_rels/.rels",
               "lib/net462/Orv.NativeSupport.dll", "lib/net462/Orv.NativeSupport.xml",
               "runtimes/win-x64/native/OrvNativeSupportX64.dll",
               "build/Orv.NativeSupport.targets", "buildTransitive/Orv.NativeSupport.targets"])
problems = []
if sorted(names) != want:
    problems.append(f"entries {sorted(names)}")
if any(n.endswith("/") for n in names):
    problems.append("directory entries")
types = ET.fromstring(z.read("[Content_Types].xml"))
typed = {d.get("Extension").lower() for d in types}
for n in names:
    leaf = n.rsplit("/", 1)[-1]
    if "." in leaf and leaf.rsplit(".", 1)[1].lower() not in typed:
        problems.append(f"no content type for {n}")
ns = {"n": "http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd"}
meta = ET.fromstring(z.read("Orv.NativeSupport.nuspec")).find("n:metadata", ns)
def field(name):
    element = meta.find(f"n:{name}", ns)
    return None if element is None else element.text
for name, value in [("id", "Orv.NativeSupport"), ("version", version), ("license", "MIT"),
                    ("licenseUrl", "https://licenses.nuget.org/MIT"), ("readme", "README.md")]:
    if field(name) != value:
        problems.append(f"nuspec {name} {field(name)!r}, expected {value!r}")
for name in ["authors", "description", "tags"]:
    if not field(name):
        problems.append(f"nuspec has no {name}")
if meta.find("n:license", ns).get("type") != "expression":
    problems.append("the licence is not an expression")
rels = z.read("_rels/.rels").decode()
if "/Orv.NativeSupport.nuspec" not in rels:
    problems.append("_rels/.rels does not name the manifest")
if z.read("build/Orv.NativeSupport.targets") != z.read("buildTransitive/Orv.NativeSupport.targets"):
    problems.append("build/ and buildTransitive/ targets differ")
if z.read("runtimes/win-x64/native/OrvNativeSupportX64.dll") != open(dll, "rb").read():
    problems.append("the packed DLL is not the installed one")
if any(i.date_time != (1980, 1, 1, 0, 0, 0) for i in z.infolist()):
    problems.append("an entry carries a time of its own")
for p in problems:
    print("   ", p)
sys.exit(1 if problems else 0)
PY
[ $failures -eq 0 ] && ok "package contents: entries, content types, manifest, installed DLL"

# Read back by NuGet itself: installed from a local feed into a consumer project's packages\.
consumer=$work/consumer
cp -r "$source/dotnet/tests/consumer" "$consumer"
if nuget install Orv.NativeSupport -Version "$version" -Source "$prefix/packages" -OutputDirectory "$consumer/packages" \
     -NonInteractive >"$work/nuget.log" 2>&1; then
  ok "nuget install from a local feed"
else
  cat "$work/nuget.log"; fail "nuget install"; exit 1
fi
installed=$consumer/packages/Orv.NativeSupport.$version
for file in lib/net462/Orv.NativeSupport.dll lib/net462/Orv.NativeSupport.xml runtimes/win-x64/native/OrvNativeSupportX64.dll \
            build/Orv.NativeSupport.targets buildTransitive/Orv.NativeSupport.targets README.md; do
  [ -f "$installed/$file" ] || fail "nuget install left out $file"
done

xbuild_consumer() {  # xbuild_consumer LOG PROPERTIES...
  local log=$1; shift
  rm -rf "$consumer/bin" "$consumer/obj"
  (cd "$consumer" && xbuild /nologo /v:minimal /p:OrvPackageVersion="$version" "$@" Consumer.csproj) >"$log" 2>&1
}

if xbuild_consumer "$work/x64.log" /p:Platform=x64; then
  if cmp -s "$consumer/bin/x64/OrvNativeSupportX64.dll" "$prefix/bin/OrvNativeSupportX64.dll"; then
    ok "x64 build: the DLL beside the program, byte for byte the installed one"
  else
    fail "x64 build: no DLL beside the program, or another one"; ls -l "$consumer/bin/x64"
  fi
else
  cat "$work/x64.log"; fail "x64 build"
fi

# Run under mono with the replay library standing in for the DLL, over every reference machine.
program=$consumer/bin/x64
printf '<configuration>\n  <dllmap dll="OrvNativeSupportX64.dll" target="%s" />\n</configuration>\n' "$replay" \
  >"$program/Orv.NativeSupport.dll.config"
[ -f "$replay" ] || fail "no Linux replay library at $replay"
for snapshot in "$source"/reference/cases/*.snapshot.json; do
  [ -f "$replay" ] || break
  name=$(basename "$snapshot" .snapshot.json)
  if ! ORV_SNAPSHOT=$snapshot mono "$program/OrvConsumer.exe" >"$work/$name.out" 2>"$work/$name.err"; then
    fail "consumer on $name: exit status $?"; cat "$work/$name.err"; continue
  fi
  python3 - "$source/reference/cases/$name.expected.json" "$work/$name.out" <<'PY' && ok "consumer prints the published values of $name" || fail "consumer on $name"
import json, sys
expected = json.load(open(sys.argv[1]))
printed = dict(line.split(" ", 1) for line in open(sys.argv[2]).read().splitlines())
problems = []
for export, value in expected.items():
    if export == "IsVirtualMachine":
        want = "true" if value else "false"
    else:
        want = "null" if value is None else value
    if printed.get(export) != want:
        problems.append(f"{export}: published {want}, printed {printed.get(export)}")
for p in problems:
    print("   ", p)
sys.exit(1 if problems else 0)
PY
done

# A program that would run 32-bit stops with the package's message; the opt-out builds.
# anycpu32bitpreferred is the compiler's own name for AnyCPU with Prefer 32-bit, and a project
# may set it as its PlatformTarget directly.
for platform in "x86|/p:Platform=x86|builds for x86" "prefer32|/p:Platform=AnyCPU|prefers 32-bit" \
                "anycpu32bitpreferred|/p:PlatformTarget=anycpu32bitpreferred|builds for anycpu32bitpreferred"; do
  IFS="|" read -r label property message <<<"$platform"
  if xbuild_consumer "$work/$label.log" "$property"; then
    fail "$label build succeeded"
  elif grep -q "error : Orv.NativeSupport: OrvNativeSupportX64.dll is a 64-bit (x64) DLL, and this .*$message" "$work/$label.log"; then
    ok "$label build stops with the package's message"
  else
    cat "$work/$label.log"; fail "$label build failed without the package's message"
  fi
done
xbuild_consumer "$work/anycpu.log" /p:Platform=AnyCPU /p:Prefer32Bit=false && ok "AnyCPU without Prefer 32-bit builds" ||
  { cat "$work/anycpu.log"; fail "AnyCPU without Prefer 32-bit"; }
xbuild_consumer "$work/optout.log" /p:Platform=x86 /p:OrvNativeSupportSkipPlatformCheck=true && ok "x86 with the opt-out builds" ||
  { cat "$work/optout.log"; fail "x86 with the opt-out"; }

[ $failures -gt 0 ] && exit 1
echo "all package checks passed"
