"""Runs the blocks a test checks, as a reader would: in one working folder, in the order of the
page, the shell blocks in one bash session (so a variable set or a folder entered by one holds
for the next), the blocks marked "as FILE" saved there first. A shell block's last command must
exit with the status its mark names (0 unless it says otherwise), and its output is what the
output block after it shows, where there is one.
"""
import os
import pathlib
import subprocess
from typing import Dict, List, Optional, Sequence, Tuple, Union

from doc_blocks import Block, blocks_of

SEPARATOR = "@@orv-doc-block@@"


Part = Tuple[pathlib.Path, Union[str, Tuple[str, ...]]]


def tests_of(part: Part) -> Tuple[str, ...]:
    return (part[1],) if isinstance(part[1], str) else part[1]


def checked_blocks(parts: Sequence[Part]) -> List[Block]:
    chosen: List[Block] = []
    for part in parts:
        blocks = blocks_of(part[0])
        for i, block in enumerate(blocks):
            if block.test in tests_of(part):
                chosen.append(block)
                following = blocks[i + 1] if i + 1 < len(blocks) else None
                block.options["expected"] = following.text if following and following.mark == "output" else ""
                block.options["has-expected"] = "yes" if following and following.mark == "output" else ""
    return chosen


def script_of(shell_blocks: List[Block]) -> str:
    """One bash script, the blocks one after another in the session's own shell, so that their
    state stays, each followed by the check of its last command's status."""
    lines = []
    for n, block in enumerate(shell_blocks):
        want = block.options.get("status", "0")
        lines += ["echo %s %d" % (SEPARATOR, n), block.text.rstrip("\n"), "status=$?",
                  '[ "$status" -eq %s ] || { echo "the block ended with status $status" >&2; exit 1; }' % want]
    lines.append("echo %s end" % SEPARATOR)
    return "\n".join(lines) + "\n"


def run_session(parts: Sequence[Part], work: pathlib.Path, env: Optional[Dict[str, str]] = None) -> List[str]:
    """The problems: a block that failed or printed other than its output block says. `parts`:
    the pages in the order they run, each with the test (or tests) whose blocks of it run, in
    the page's order."""
    blocks = checked_blocks(parts)
    for part in parts:
        for test in tests_of(part):
            if not any(b.path == part[0] and b.test == test for b in blocks):
                return ["no block of %s is checked by %s" % (part[0].name, test)]
    for block in blocks:
        if "as" in block.options:
            (work / block.options["as"]).write_text(block.text, encoding="utf-8")
    shell = [b for b in blocks if b.language in ("sh", "bash") and "as" not in b.options]
    (work / "doc-session.sh").write_text(script_of(shell), encoding="utf-8")
    done = subprocess.run(["bash", "doc-session.sh"], cwd=work, capture_output=True, text=True,
                          env=env if env is not None else dict(os.environ), timeout=600)
    parts = done.stdout.split(SEPARATOR + " ")
    outputs = {int(p.split("\n", 1)[0]): p.split("\n", 1)[1] if "\n" in p else "" for p in parts[1:] if p[:1].isdigit()}
    problems = []
    if done.returncode != 0 or not done.stdout.rstrip().endswith(SEPARATOR + " end"):
        failed = max(outputs) if outputs else 0
        problems.append("%s: the block stopped (status %d):\n%s\n%s" % (
            shell[failed].where if shell else "?", done.returncode, outputs.get(failed, ""), done.stderr))
        return problems
    for n, block in enumerate(shell):
        if block.options.get("has-expected") and outputs.get(n, "") != block.options["expected"]:
            problems.append("%s: printed\n%s\nwhere the page shows\n%s" % (block.where, outputs.get(n, ""), block.options["expected"]))
    return problems
