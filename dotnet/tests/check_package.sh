#!/usr/bin/env bash
# The NuGet package as .NET users get it, from the Windows build's install, used by the three
# kinds of project they have, each built for real from a local feed (a folder holding the
# .nupkg and .snupkg):
#   - its zip: the entries, both assemblies with their documentation, the installed DLL byte for
#     byte, the manifest's licence, readme and release notes, the symbols package;
#   - a packages.config program built by xbuild with the README's Reference and Import lines:
#     x64 gets the DLL beside it and runs under mono over the Linux replay build on every
#     reference machine; x86 and Prefer 32-bit (console and Windows programs) stop;
#   - an SDK-style net8.0 program given the package by `dotnet add package --source`: the DLL under
#     runtimes/win-x64/native/ and in its .deps.json, beside it once published for win-x64 and
#     single-file and trimmed (without a trimmer warning), inside the single file with
#     IncludeNativeLibrariesForSelfExtract; win-x86,
#     win-arm64 and x86 stop; the built program run on Linux by dotnet over the replay build on
#     every reference machine;
#   - an SDK-style net48 program: x64 gets the DLL beside it; x86 and Prefer 32-bit stop.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR VERSION REPLAY_LIBRARY
# NUGET_PACKAGES (the build's cache of restored packages) is used and kept, less this package.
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
stopped() {  # stopped LABEL LOG MESSAGE_PART: the build failed with the package's own message
  if grep -q "error : Orv.NativeSupport: OrvNativeSupportX64.dll is a 64-bit (x64) DLL, and this .*$3" "$2"; then
    ok "$1 stops with the package's message"
  else
    cat "$2"; fail "$1 did not stop with the package's message"
  fi
}
# mono and xbuild keep settings under the home folder: one of our own. dotnet and NuGet keep the
# machine's configuration (the feed) and the build's package cache.
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export NUGET_PACKAGES=${NUGET_PACKAGES:-$work/home/.nuget/packages}
mkdir -p "$work/home"
# A package of this version restored before is in the cache under the same name: it goes, so
# that what is tested is this build's package.
rm -rf "$NUGET_PACKAGES/orv.nativesupport"
[ -f "$replay" ] || fail "no Linux replay library at $replay"
snapshots=("$source"/reference/cases/*.snapshot.json)

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; exit 1; }
nupkg=$prefix/packages/Orv.NativeSupport.$version.nupkg
[ -f "$nupkg" ] && [ -f "${nupkg%.nupkg}.snupkg" ] || { fail "the install holds no Orv.NativeSupport.$version.nupkg and .snupkg"; exit 1; }
feed=$work/feed
mkdir -p "$feed" && cp "$nupkg" "${nupkg%.nupkg}.snupkg" "$feed/"

# The zips themselves.
python3 - "$nupkg" "$version" "$prefix/bin/OrvNativeSupportX64.dll" "$source/CHANGELOG.md" <<'PY' || fail "package contents"
import re, sys, zipfile, xml.etree.ElementTree as ET
path, version, dll, changelog = sys.argv[1:5]
z = zipfile.ZipFile(path)
names = sorted(i.filename for i in z.infolist())
targets = [f"{folder}/{framework}/Orv.NativeSupport.targets" for folder in ("build", "buildTransitive") for framework in ("net462", "net8.0")]
want = sorted(["Orv.NativeSupport.nuspec", "README.md", "[Content_Types].xml", "_rels/.rels",
               "package/services/metadata/core-properties/nuget.psmdcp",
               "lib/net462/Orv.NativeSupport.dll", "lib/net462/Orv.NativeSupport.xml",
               "lib/net8.0/Orv.NativeSupport.dll", "lib/net8.0/Orv.NativeSupport.xml",
               "runtimes/win-x64/native/OrvNativeSupportX64.dll"] + targets)
problems = []
if names != want:
    problems.append(f"entries {names}")
ns = {"n": "http://schemas.microsoft.com/packaging/2012/06/nuspec.xsd"}
meta = ET.fromstring(z.read("Orv.NativeSupport.nuspec")).find("n:metadata", ns)
def field(name):
    element = meta.find(f"n:{name}", ns)
    return None if element is None else element.text
section = re.search(rf"(?ms)^## {re.escape(version)}\s*\n(.*?)(?=^## |\Z)", open(changelog).read()).group(1).strip()
for name, value in [("id", "Orv.NativeSupport"), ("version", version), ("license", "MIT"),
                    ("readme", "README.md"), ("releaseNotes", section)]:
    if field(name) != value:
        problems.append(f"nuspec {name} {field(name)!r}, expected {value!r}")
if meta.find("n:license", ns).get("type") != "expression":
    problems.append("the licence is not an expression")
for name in ["projectUrl", "repository", "iconUrl"]:
    if meta.find(f"n:{name}", ns) is not None:
        problems.append(f"the nuspec names a {name}")
if len({z.read(t) for t in targets}) != 1:
    problems.append("the four targets files differ")
if z.read("runtimes/win-x64/native/OrvNativeSupportX64.dll") != open(dll, "rb").read():
    problems.append("the packed DLL is not the installed one")
symbols = zipfile.ZipFile(path[:-len(".nupkg")] + ".snupkg")
for framework in ("net462", "net8.0"):
    pdb = f"lib/{framework}/Orv.NativeSupport.pdb"
    if pdb not in symbols.namelist() or not symbols.read(pdb).startswith(b"BSJB"):
        problems.append(f"the symbols package has no portable {pdb}")
for p in problems:
    print("   ", p)
sys.exit(1 if problems else 0)
PY
[ $failures -eq 0 ] && ok "package contents: entries, manifest, release notes, installed DLL, symbols"

# --- packages.config, built by xbuild ---
consumer=$work/packages-config
cp -r "$source/dotnet/tests/consumer" "$consumer"
if nuget install Orv.NativeSupport -Version "$version" -Source "$feed" -OutputDirectory "$consumer/packages" \
     -NonInteractive >"$work/nuget.log" 2>&1; then
  ok "nuget install from a local feed"
else
  cat "$work/nuget.log"; fail "nuget install"
fi
xbuild_consumer() {  # xbuild_consumer LOG PROPERTIES...
  local log=$1; shift
  rm -rf "$consumer/bin" "$consumer/obj"
  (cd "$consumer" && xbuild /nologo /v:minimal /p:OrvPackageVersion="$version" "$@" Consumer.csproj) >"$log" 2>&1
}
if xbuild_consumer "$work/x64.log" /p:Platform=x64; then
  if cmp -s "$consumer/bin/x64/OrvNativeSupportX64.dll" "$prefix/bin/OrvNativeSupportX64.dll"; then
    ok "packages.config x64: the DLL beside the program, byte for byte the installed one"
  else
    fail "packages.config x64: no DLL beside the program, or another one"; ls -l "$consumer/bin/x64"
  fi
  if mono "$consumer/bin/x64/OrvConsumer.exe" "$replay" "${snapshots[@]}" >"$work/mono.out" 2>"$work/mono.err" &&
     python3 "$source/dotnet/tests/check_consumer_output.py" "$work/mono.out"; then
    ok "packages.config x64 under mono, through the replay build: the published values of ${#snapshots[@]} machines"
  else
    cat "$work/mono.err"; fail "packages.config x64 under mono over the reference machines"
  fi
else
  cat "$work/x64.log"; fail "packages.config x64 build"
fi
# anycpu32bitpreferred is the compiler's own name for AnyCPU with Prefer 32-bit, which a project
# may set as its PlatformTarget directly; WinExe is a Windows Forms or WPF program.
for row in "x86|builds for x86|/p:Platform=x86" "Prefer 32-bit|prefers 32-bit|/p:Platform=AnyCPU" \
           "Prefer 32-bit WinExe|prefers 32-bit|/p:Platform=AnyCPU /p:OutputType=WinExe" \
           "anycpu32bitpreferred|builds for anycpu32bitpreferred|/p:PlatformTarget=anycpu32bitpreferred"; do
  IFS="|" read -r label message properties <<<"$row"
  # shellcheck disable=SC2086
  if xbuild_consumer "$work/xbuild.log" $properties; then fail "packages.config $label build succeeded"; else stopped "packages.config $label" "$work/xbuild.log" "$message"; fi
done
xbuild_consumer "$work/anycpu.log" /p:Platform=AnyCPU /p:Prefer32Bit=false && ok "packages.config AnyCPU without Prefer 32-bit builds" ||
  { cat "$work/anycpu.log"; fail "packages.config AnyCPU without Prefer 32-bit"; }
xbuild_consumer "$work/optout.log" /p:Platform=x86 /p:OrvNativeSupportSkipPlatformCheck=true && ok "packages.config x86 with the opt-out builds" ||
  { cat "$work/optout.log"; fail "packages.config x86 with the opt-out"; }

# --- SDK-style projects, built by dotnet ---
sdk_project() {  # sdk_project FOLDER FRAMEWORK: the consumer, restored once, given the package as the README says
  local folder=$1 framework=$2
  mkdir -p "$folder"
  cp "$source/dotnet/tests/consumer-sdk/OrvConsumer.csproj" "$source/dotnet/tests/consumer/Program.cs" "$folder/"
  sed -i "s|<TargetFramework>net8.0</TargetFramework>|<TargetFramework>$framework</TargetFramework>|" "$folder/OrvConsumer.csproj"
  # The first restore brings what the framework needs through the machine's feed; the package
  # itself then comes from the local feed alone.
  (cd "$folder" && dotnet restore -v:q && dotnet add package Orv.NativeSupport --source "$feed") >"$folder.add.log" 2>&1
}
dotnet_in() {  # dotnet_in FOLDER LOG ARGUMENTS...
  local folder=$1 log=$2; shift 2
  (cd "$folder" && dotnet "$@" -c Release -nologo -v:q) >"$log" 2>&1
}
net8=$work/sdk-net8
if sdk_project "$net8" net8.0; then
  ok "net8.0: dotnet add package Orv.NativeSupport --source <feed>"
  if dotnet_in "$net8" "$work/net8-build.log" build; then
    output=$net8/bin/Release/net8.0
    if cmp -s "$output/runtimes/win-x64/native/OrvNativeSupportX64.dll" "$prefix/bin/OrvNativeSupportX64.dll" &&
       grep -q '"runtimes/win-x64/native/OrvNativeSupportX64.dll"' "$output/OrvConsumer.deps.json"; then
      ok "net8.0 build: the DLL under runtimes/win-x64/native/, named in the .deps.json"
    else
      fail "net8.0 build: the DLL is not under runtimes/win-x64/native/ or not in the .deps.json"
    fi
    if dotnet "$output/OrvConsumer.dll" "$replay" "${snapshots[@]}" >"$work/net8.out" 2>"$work/net8.err" &&
       python3 "$source/dotnet/tests/check_consumer_output.py" "$work/net8.out"; then
      ok "net8.0 program run on Linux by dotnet, through the replay build: the published values of ${#snapshots[@]} machines"
    else
      cat "$work/net8.err"; fail "net8.0 program on Linux over the reference machines"
    fi
  else
    cat "$work/net8-build.log"; fail "net8.0 build"
  fi
  for row in "publish win-x64|out-x64|" "single-file|out-single|-p:PublishSingleFile=true"; do
    IFS="|" read -r label out properties <<<"$row"
    # shellcheck disable=SC2086
    if dotnet_in "$net8" "$work/publish.log" publish -r win-x64 --self-contained false -o "$out" $properties &&
       cmp -s "$net8/$out/OrvNativeSupportX64.dll" "$prefix/bin/OrvNativeSupportX64.dll"; then
      ok "net8.0 $label: the DLL beside the program"
    else
      cat "$work/publish.log"; ls "$net8/$out" 2>/dev/null; fail "net8.0 $label: no DLL beside the program"
    fi
  done
  if dotnet_in "$net8" "$work/publish.log" publish -r win-x64 --self-contained false -o out-extract \
       -p:PublishSingleFile=true -p:IncludeNativeLibrariesForSelfExtract=true &&
     [ ! -e "$net8/out-extract/OrvNativeSupportX64.dll" ] &&
     python3 -c 'import sys; sys.exit(0 if open(sys.argv[2], "rb").read() in open(sys.argv[1], "rb").read() else 1)' \
       "$net8/out-extract/OrvConsumer.exe" "$prefix/bin/OrvNativeSupportX64.dll"; then
    ok "net8.0 single-file with IncludeNativeLibrariesForSelfExtract: the DLL inside the program, none beside it"
  else
    cat "$work/publish.log"; fail "net8.0 single-file with IncludeNativeLibrariesForSelfExtract"
  fi
  # Trimmed, as an app that is published with the trimmer (and so checked for what native AOT
  # needs too) is: no warning of the trimmer about the package's assembly.
  if dotnet_in "$net8" "$work/trimmed.log" publish -r win-x64 --self-contained -p:PublishTrimmed=true \
       -p:TreatWarningsAsErrors=true -o out-trimmed &&
     cmp -s "$net8/out-trimmed/OrvNativeSupportX64.dll" "$prefix/bin/OrvNativeSupportX64.dll"; then
    ok "net8.0 trimmed publish: no trimmer warning, the DLL beside the program"
  else
    cat "$work/trimmed.log"; fail "net8.0 trimmed publish"
  fi
  # The feed serves the x86 and Arm64 app hosts of the SDK's own .NET only: these are published
  # without one, which is where the package's stop comes first anyway.
  for rid in win-x86 win-arm64; do
    if dotnet_in "$net8" "$work/$rid.log" publish -r "$rid" --self-contained false -p:UseAppHost=false -o "out-$rid"; then
      fail "net8.0 publish -r $rid succeeded"
    else
      stopped "net8.0 publish -r $rid" "$work/$rid.log" "builds for $rid"
    fi
  done
  if dotnet_in "$net8" "$work/net8-x86.log" build -p:PlatformTarget=x86; then fail "net8.0 x86 build succeeded"; else stopped "net8.0 PlatformTarget x86" "$work/net8-x86.log" "builds for x86"; fi
else
  cat "$net8.add.log"; fail "net8.0: dotnet add package"
fi

net48=$work/sdk-net48
if sdk_project "$net48" net48; then
  ok "net48: dotnet add package Orv.NativeSupport --source <feed>"
  if dotnet_in "$net48" "$work/net48.log" build -p:PlatformTarget=x64 &&
     cmp -s "$net48/bin/Release/net48/OrvNativeSupportX64.dll" "$prefix/bin/OrvNativeSupportX64.dll"; then
    ok "net48 x64 build: the DLL beside the program"
  else
    cat "$work/net48.log"; fail "net48 x64 build: no DLL beside the program"
  fi
  for row in "x86|builds for x86|-p:PlatformTarget=x86" "Prefer 32-bit|prefers 32-bit|-p:PlatformTarget=AnyCPU -p:Prefer32Bit=true" \
             "Prefer 32-bit WinExe|prefers 32-bit|-p:PlatformTarget=AnyCPU -p:Prefer32Bit=true -p:OutputType=WinExe"; do
    IFS="|" read -r label message properties <<<"$row"
    # shellcheck disable=SC2086
    if dotnet_in "$net48" "$work/net48-stop.log" build $properties; then fail "net48 $label build succeeded"; else stopped "net48 $label" "$work/net48-stop.log" "$message"; fi
  done
else
  cat "$net48.add.log"; fail "net48: dotnet add package"
fi

[ $failures -gt 0 ] && exit 1
echo "all package checks passed"
