#!/usr/bin/env python3
"""Compiles every ```csharp block of the given Markdown files with mcs against the assembly, so
that the C# the docs show is C# that builds (C# 7, warnings as errors).

Usage: check_doc_snippets.py MCS ASSEMBLY WORK_DIR FILE.md...
"""
import pathlib
import re
import subprocess
import sys

BLOCK = re.compile(r"^```csharp\n(.*?)^```", re.MULTILINE | re.DOTALL)


def main(argv):
    mcs, assembly, work = argv[1], argv[2], pathlib.Path(argv[3])
    work.mkdir(parents=True, exist_ok=True)
    failures = 0
    for markdown in argv[4:]:
        blocks = BLOCK.findall(pathlib.Path(markdown).read_text(encoding="utf-8"))
        if not blocks:
            print(f"FAIL {markdown}: no csharp block")
            failures += 1
        for number, code in enumerate(blocks, 1):
            source = work / f"{pathlib.Path(markdown).stem}-{number}.cs"
            source.write_text(code, encoding="utf-8")
            result = subprocess.run(
                [mcs, "-nologo", "-sdk:4.6.2", "-langversion:7", "-warnaserror+", "-target:library",
                 f"-r:{assembly}", f"-out:{source.with_suffix('.dll')}", str(source)],
                capture_output=True, text=True)
            if result.returncode == 0:
                print(f"ok   {markdown} block {number} compiles")
            else:
                print(f"FAIL {markdown} block {number}:\n{result.stdout}{result.stderr}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
