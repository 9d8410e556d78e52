#!/usr/bin/env python3
"""Every relative link of every Markdown file of the installed release leads somewhere: the file
or folder exists where it is installed, and a #fragment names a heading of the file it points to
(the anchors GitHub makes). Links to web addresses are not followed.

Usage: check_doc_links.py BUILD_DIR   (installs it into a folder of its own)
       check_doc_links.py --tree FOLDER
"""
import os
import re
import subprocess
import sys
import tempfile

# [text](target) and [text](target "title"); images too. Code spans and fenced blocks are left
# out first, since a link there is an example.
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")


def prose(text):
    text = re.sub(r"^```.*?^```", "", text, flags=re.M | re.S)
    return re.sub(r"`[^`\n]*`", "", text)


def anchor(heading):
    """GitHub's anchor of a heading: lower case, punctuation dropped, spaces to hyphens."""
    heading = re.sub(r"`", "", heading).strip().lower()
    heading = re.sub(r"[^\w\- ]", "", heading)
    return heading.replace(" ", "-")


def anchors(path):
    found, seen = set(), {}
    text = re.sub(r"^```.*?^```", "", open(path, encoding="utf-8").read(), flags=re.M | re.S)
    for line in text.splitlines():
        match = HEADING.match(line)
        if match:
            base = anchor(match.group(1))
            n = seen.get(base, 0)
            seen[base] = n + 1
            found.add(base if n == 0 else "%s-%d" % (base, n))
    return found


def broken_links(root):
    problems = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(".md"):
                continue
            path = os.path.join(folder, name)
            where = os.path.relpath(path, root)
            for target in LINK.findall(prose(open(path, encoding="utf-8").read())):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):   # https:, mailto:
                    continue
                file_part, _, fragment = target.partition("#")
                linked = os.path.normpath(os.path.join(folder, file_part)) if file_part else path
                if not os.path.exists(linked):
                    problems.append("%s: %s: no such file where it is installed" % (where, target))
                elif fragment and linked.endswith(".md") and fragment not in anchors(linked):
                    problems.append("%s: %s: no heading with the anchor #%s" % (where, target, fragment))
    return problems


def check_tree(root):
    documents = sum(1 for _, _, files in os.walk(root) for f in files if f.endswith(".md"))
    if documents == 0:
        print("FAIL no Markdown file under %s" % root)
        return 1
    problems = broken_links(root)
    for problem in problems:
        print("FAIL " + problem)
    if not problems:
        print("ok   every relative link of the %d Markdown files under %s holds" % (documents, root))
    return 1 if problems else 0


def main(args):
    if len(args) == 2 and args[0] == "--tree":
        return check_tree(args[1])
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", args[0], "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
        return check_tree(prefix)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
