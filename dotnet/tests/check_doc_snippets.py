#!/usr/bin/env python3
"""The C# the docs show, as a host would use it: every csharp block marked
"checked by dotnet_doc_snippets" in the given Markdown files is built by the .NET SDK into a
project of its own against the net8.0 assembly (nullable on, warnings as errors). A block with
an entry point that reads through NativeSupportLibrary is run too, over the replay build and every
reference machine, and must end with status 0; a block that reads through Machine is built only,
since no production DLL runs on Linux.

Usage: check_doc_snippets.py REPOSITORY ASSEMBLY REPLAY_LIBRARY WORK_DIR FILE.md...
"""
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "docs"))
from doc_blocks import blocks_of  # noqa: E402

ENTRY_POINT = re.compile(r"\bstatic\s+(void|int)\s+Main\s*\(")
PROJECT = """<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <TargetFramework>net8.0</TargetFramework>
    <OutputType>{output_type}</OutputType>
    <RollForward>Major</RollForward>
    <Nullable>enable</Nullable>
    <ImplicitUsings>disable</ImplicitUsings>
    <TreatWarningsAsErrors>true</TreatWarningsAsErrors>
    <AssemblyName>Snippet</AssemblyName>
  </PropertyGroup>
  <ItemGroup>
    <Reference Include="Orv.NativeSupport"><HintPath>{assembly}</HintPath></Reference>
  </ItemGroup>
</Project>
"""


def main(argv):
    repository, assembly, replay, work = (pathlib.Path(a).resolve() for a in argv[1:5])
    snapshots = sorted(str(p) for p in (repository / "reference" / "cases").glob("*.snapshot.json"))
    failures = 0
    for markdown in argv[5:]:
        page = pathlib.Path(markdown)
        blocks = [b for b in blocks_of(page) if b.language == "csharp" and b.test == "dotnet_doc_snippets"]
        if not blocks:
            print(f"FAIL {page.name}: no csharp block checked by dotnet_doc_snippets")
            failures += 1
        for block in blocks:
            name = f"{page.stem}-line{block.line}"
            folder = work / name
            folder.mkdir(parents=True, exist_ok=True)
            runs = bool(ENTRY_POINT.search(block.text))
            (folder / "Snippet.csproj").write_text(PROJECT.format(
                output_type="Exe" if runs else "Library", assembly=assembly), encoding="utf-8")
            (folder / "Snippet.cs").write_text(block.text, encoding="utf-8")
            built = subprocess.run(["dotnet", "build", str(folder), "-c", "Release", "-nologo", "-v:q", "-clp:NoSummary"],
                                   capture_output=True, text=True)
            if built.returncode != 0:
                print(f"FAIL {page.name} line {block.line}: does not build\n{built.stdout}{built.stderr}")
                failures += 1
                continue
            if runs and "NativeSupportLibrary" in block.text:
                program = folder / "bin" / "Release" / "net8.0" / "Snippet.dll"
                ran = subprocess.run(["dotnet", str(program), str(replay)] + snapshots, capture_output=True, text=True)
                if ran.returncode != 0 or len(ran.stdout.splitlines()) != len(snapshots):
                    print(f"FAIL {page.name} line {block.line}: status {ran.returncode} over the reference machines\n{ran.stdout}{ran.stderr}")
                    failures += 1
                    continue
                print(f"ok   {page.name} line {block.line} builds and runs over {len(snapshots)} recorded machines")
            else:
                print(f"ok   {page.name} line {block.line} builds")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
