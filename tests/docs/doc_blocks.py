"""The fenced blocks of the project's Markdown files and the marks that say how each is kept
true, shared by the check that every code block is marked and by the tests that run them.

A code block (sh, python, csharp, c, ...) has one of these on the line before its opening fence:

  <!-- excerpt -->                          shown, never run: a part of something larger
  <!-- checked by TEST -->                  run or compiled by the ctest test TEST
  <!-- checked by TEST, as FILE -->         TEST saves it as FILE in its working folder
  <!-- checked by TEST, status N -->        a shell block whose last command exits with N
  <!-- output -->                           (a plain block) what the shell block before prints
"""
import dataclasses
import pathlib
import re
from typing import Dict, List, Optional

FENCE = re.compile(r"^```([^\n`]*)\n(.*?)^```[ \t]*$", re.MULTILINE | re.DOTALL)
MARK = re.compile(r"^<!--\s*(.*?)\s*-->\s*$")
CODE_LANGUAGES = {"sh", "bash", "shell", "console", "python", "py", "csharp", "cs", "c", "cpp", "c++", "powershell", "ps1", "bat", "cmd"}


@dataclasses.dataclass
class Block:
    path: pathlib.Path
    line: int            # of the opening fence, counted from 1
    language: str        # "" for a plain block
    text: str
    mark: Optional[str]  # the comment on the line before, without <!-- -->
    test: Optional[str] = None
    options: Dict[str, str] = dataclasses.field(default_factory=dict)

    @property
    def where(self) -> str:
        return "%s:%d" % (self.path, self.line)

    @property
    def is_code(self) -> bool:
        return self.language in CODE_LANGUAGES


def parse_mark(block: Block) -> None:
    match = re.fullmatch(r"checked by ([\w.-]+)((?:,\s*\w+ [^,]+)*)", block.mark or "")
    if match:
        block.test = match.group(1)
        for option in filter(None, (o.strip() for o in match.group(2).split(","))):
            key, _, value = option.partition(" ")
            block.options[key] = value.strip()


def blocks_of(path: pathlib.Path) -> List[Block]:
    text = path.read_text(encoding="utf-8")
    found = []
    for match in FENCE.finditer(text):
        before = text[: match.start()].rstrip("\n").rsplit("\n", 1)[-1]
        mark = MARK.match(before)
        block = Block(path, text.count("\n", 0, match.start()) + 1, match.group(1).strip().split(" ")[0],
                      match.group(2), mark.group(1) if mark else None)
        parse_mark(block)
        found.append(block)
    return found


def documents(repository: pathlib.Path) -> List[pathlib.Path]:
    """README.md and every page of docs/: the Markdown a user reads."""
    return [repository / "README.md"] + sorted((repository / "docs").glob("*.md"))
