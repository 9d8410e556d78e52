#!/usr/bin/env python3
"""Every code block of README.md and docs/ is kept true: marked as an excerpt, or checked by a
test that exists and reads that page (doc_blocks.py describes the marks). An unmarked block, a
mark that names no test or a test that never opens the page, and an output block that follows
no checked shell block each fail, with the page and line.

Usage: check_doc_blocks.py REPOSITORY
"""
import pathlib
import re
import sys
from typing import Dict, List

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from doc_blocks import Block, blocks_of, documents  # noqa: E402

ADD_TEST = re.compile(r"add_test\(\s*NAME\s+([\w.-]+)(.*?)\)\s*$", re.MULTILINE | re.DOTALL)
SOURCE_PATH = re.compile(r"\$\{(CMAKE_CURRENT_SOURCE_DIR|PROJECT_SOURCE_DIR)\}/([\w./-]+)")


def registered_tests(repository: pathlib.Path) -> Dict[str, str]:
    """{test name: the text of the files its add_test names}, for every add_test of the tree."""
    tests = {}
    for cmake in repository.rglob("CMakeLists.txt"):
        parts = cmake.relative_to(repository).parts[:-1]
        if "build" in parts or any("fixture" in part for part in parts):  # a build's, or a test's example
            continue
        for name, command in ADD_TEST.findall(cmake.read_text(encoding="utf-8")):
            read = [command]
            for base, relative in SOURCE_PATH.findall(command):
                target = (cmake.parent if base == "CMAKE_CURRENT_SOURCE_DIR" else repository) / relative
                files = sorted(target.rglob("*")) if target.is_dir() else [target]
                read += [f.read_text(encoding="utf-8", errors="replace") for f in files
                         if f.is_file() and f.suffix in (".py", ".sh", ".cs", ".cmake", ".txt")]
            tests[name] = "\n".join(read)
    return tests


def problems_of(page: List[Block], tests: Dict[str, str]) -> List[str]:
    problems = []
    previous = None
    for block in page:
        if block.mark == "output":
            if previous is None or previous.test is None or previous.language not in ("sh", "bash"):
                problems.append("%s: an output block after no checked shell block" % block.where)
        elif block.is_code and block.mark != "excerpt":
            if block.test is None:
                problems.append("%s: a %s block neither checked by a test nor marked <!-- excerpt -->"
                                % (block.where, block.language))
            elif block.test not in tests:
                problems.append("%s: no test is named %s" % (block.where, block.test))
            elif block.path.name not in tests[block.test]:
                problems.append("%s: the test %s never names %s" % (block.where, block.test, block.path.name))
        previous = block
    return problems


def main(argv: List[str]) -> int:
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    repository = pathlib.Path(argv[1]).resolve()
    tests = registered_tests(repository)
    failures = 0
    for path in documents(repository):
        page = blocks_of(path)
        problems = problems_of(page, tests)
        for problem in problems:
            print("FAIL %s" % problem.replace(str(repository) + "/", ""))
        if not problems:
            print("ok   %s: %d code blocks, each checked or an excerpt"
                  % (path.relative_to(repository), sum(b.is_code for b in page)))
        failures += len(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
