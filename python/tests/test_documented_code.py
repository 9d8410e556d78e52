"""The Python code the documentation shows runs, against a recorded machine."""

from __future__ import annotations

import contextlib
import io
import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path
from typing import Any, List, Optional
from unittest import mock

import orv_native_support

from .support import REPO, replay_library, snapshot_path


def python_blocks(markdown: Path, section: Optional[str] = None) -> List[str]:
    """The ```python blocks of a Markdown file, or of one of its "## " sections."""
    text = markdown.read_text(encoding="utf-8")
    if section is not None:
        start = text.index(f"\n## {section}\n")
        end = text.find("\n## ", start + 1)
        text = text[start:end if end >= 0 else None]
    return re.findall(r"```python\n(.*?)```", text, re.S)


class OfficeDesktop(orv_native_support.NativeSupport):
    """What NativeSupport() is in the documentation, here the replay library on a recorded machine."""

    def __init__(self, *args: Any, **options: Any) -> None:
        super().__init__(replay_library(), **options)
        self.load_snapshot(snapshot_path("office-desktop"))


class DocumentedCodeTest(unittest.TestCase):
    def run_block(self, code: str) -> str:
        out = io.StringIO()
        with mock.patch.object(orv_native_support, "NativeSupport", OfficeDesktop), contextlib.redirect_stdout(out):
            exec(compile(code, "documented code", "exec"), {"__name__": "documented"})
        return out.getvalue()

    def test_hosts_page(self) -> None:
        blocks = python_blocks(REPO / "docs" / "hosts.md", "Python")
        self.assertEqual(len(blocks), 1)
        lines = self.run_block(blocks[0]).splitlines()
        self.assertEqual(lines[:2], ["e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5", "alice False"])
        self.assertEqual(lines[2:10], [f"{c.export_name} equal" for c in orv_native_support.Component])
        self.assertEqual(lines[10:], ["True"])

    def test_blocks_pass_strict_type_checks(self) -> None:
        # A host that type-checks its code would copy these blocks: an Optional used as a value
        # fails there, though it runs on a machine where the value is present.
        mypy = shutil.which("mypy")
        if mypy is None:
            self.skipTest("mypy is not installed (Debian package mypy)")
        # Every Python block a reader meets: the README, each page of docs/ and the package's README.
        pages = [REPO / "README.md"] + sorted((REPO / "docs").glob("*.md")) + [REPO / "python" / "README.md"]
        blocks = [block for page in pages for block in python_blocks(page)]
        with tempfile.TemporaryDirectory() as folder:
            for number, block in enumerate(blocks):
                path = os.path.join(folder, f"block_{number}.py")
                with open(path, "w", encoding="utf-8") as file:
                    file.write(block)
                with self.subTest(block=number):
                    done = subprocess.run([mypy, "--strict", "--platform", "win32", "--no-incremental", path],
                                          capture_output=True, text=True, timeout=300, check=False,
                                          env=dict(os.environ, MYPYPATH=str(REPO / "python" / "src")))
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_package_readme(self) -> None:
        (block,) = python_blocks(REPO / "python" / "README.md")
        self.assertEqual(self.run_block(block), "True\n")


if __name__ == "__main__":
    unittest.main()
