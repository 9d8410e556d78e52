#!/usr/bin/env python3
"""The published release as `cpack` makes it: the main archive holds the installed tree without
debug files and without packages/, the debug archive exactly the debug files under the same top
folder, every file an install puts into packages/ is published beside them byte for byte, and
SHA256SUMS lists every published file, and nothing else, with its right digest; the package folder
holds those files and no folder (cpack's scratch folder is elsewhere). Checked on the Windows build
and on a small project that has a published file of each kind; a file or folder left in the
package folder by an earlier release is gone. The README's table of published files names
exactly the release's.

Usage: check_release.py BUILD_DIR SOURCE_DIR VERSION
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

failures = 0


def ok(message):
    print("ok   " + message)


def fail(message):
    global failures
    failures += 1
    print("FAIL " + message)


def run(args, cwd=None):
    result = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        print(result.stdout)
        raise SystemExit("FAIL %s (status %d)" % (" ".join(args), result.returncode))
    return result.stdout


def tree(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
                  for d, _, files in os.walk(folder) for f in files)


def zip_files(path, top):
    """The files of an archive, relative to its one top folder."""
    names = [n for n in zipfile.ZipFile(path).namelist() if not n.endswith("/")]
    outside = [n for n in names if not n.startswith(top + "/")]
    if outside:
        fail("%s: files outside the top folder %s: %s" % (os.path.basename(path), top, outside[:3]))
    return sorted(n[len(top) + 1:] for n in names if n.startswith(top + "/"))


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check(label, build_dir, base):
    """Packs build_dir with a stale file in its package folder and checks what it published."""
    package = os.path.join(build_dir, "package")
    os.makedirs(package, exist_ok=True)
    stale = os.path.join(package, base.replace("-win64", "-0.0.1-old-win64") + ".zip")
    open(stale, "wb").write(b"an earlier release\n")
    # What a cpack that worked in this folder left: its scratch folder.
    os.makedirs(os.path.join(package, "_CPack_Packages", "win64", "ZIP"), exist_ok=True)
    run(["cpack"], cwd=build_dir)
    folders = sorted(f for f in os.listdir(package) if os.path.isdir(os.path.join(package, f)))
    if folders:
        fail("%s: the package folder holds folders among the published files: %s" % (label, folders))
    else:
        ok("%s: the package folder holds files only (no cpack scratch folder)" % label)
    with tempfile.TemporaryDirectory() as prefix:
        run(["cmake", "--install", build_dir, "--prefix", prefix])
        installed = tree(prefix)
        debug = [f for f in installed if f.endswith(".debug")]
        packages = [f for f in installed if f.startswith("packages/")]
        rest = [f for f in installed if f not in debug and f not in packages]

        main_zip = os.path.join(package, base + ".zip")
        debug_zip = os.path.join(package, base + "-debug.zip")
        for path in (main_zip, debug_zip):
            if not os.path.exists(path):
                fail("%s: %s was not made" % (label, os.path.basename(path)))
                return
        in_main = zip_files(main_zip, base)
        for f in in_main:
            if f.startswith("packages/"):
                fail("%s: %s is inside the main archive: install it in the component Packages "
                     "(orv_publish, see cmake/OrvPublish.cmake) so that it is published beside it" % (label, f))
        if in_main == rest:
            ok("%s: the main archive holds the installed tree, without debug files or packages/" % label)
        else:
            fail("%s: the main archive differs from the tree without debug files and packages/:\n  extra %s\n  missing %s"
                 % (label, sorted(set(in_main) - set(rest)), sorted(set(rest) - set(in_main))))
        if debug and zip_files(debug_zip, base) == debug:
            ok("%s: the debug archive holds exactly the %d debug files, under the same top folder" % (label, len(debug)))
        else:
            fail("%s: the debug archive holds %s, the install's debug files are %s" % (label, zip_files(debug_zip, base), debug))

        published = sorted(f for f in os.listdir(package)
                           if os.path.isfile(os.path.join(package, f)) and f != "SHA256SUMS")
        want = sorted([base + ".zip", base + "-debug.zip"] + [os.path.basename(f) for f in packages])
        if published == want:
            ok("%s: published %s" % (label, ", ".join(published)))
        else:
            fail("%s: published %s, expected %s" % (label, published, want))
        for f in packages:
            copy = os.path.join(package, os.path.basename(f))
            if os.path.exists(copy) and sha256(copy) != sha256(os.path.join(prefix, f)):
                fail("%s: %s differs from the installed %s" % (label, os.path.basename(f), f))

    sums_path = os.path.join(package, "SHA256SUMS")
    listed = {}
    for line in open(sums_path, encoding="ascii").read().splitlines():
        digest, _, name = line.partition("  ")
        listed[name] = digest
    wrong = [n for n in published if listed.get(n) != sha256(os.path.join(package, n))]
    if sorted(listed) == published and not wrong:
        ok("%s: SHA256SUMS holds the right digest of each published file, and no other line" % label)
    else:
        fail("%s: SHA256SUMS lists %s with wrong digests for %s; published %s" % (label, sorted(listed), wrong, published))


def readme_published(source_dir, version):
    """The file names of the README's table of what cpack publishes, with the version put in."""
    text = open(os.path.join(source_dir, "README.md"), encoding="utf-8").read()
    table = text.split("What `cpack` publishes", 1)[1].split("\n\n", 2)[1]
    names = re.findall(r"^\| `([^`]+)` \|", table, flags=re.M)
    return sorted(n.replace("<version>", version) for n in names)


def main(build_dir, source_dir, version):
    check("release", build_dir, "OrvNativeSupportX64-%s-win64" % version)
    package = os.path.join(build_dir, "package")
    published = sorted(os.listdir(package))
    listed = readme_published(source_dir, version)
    if listed == published:
        ok("release: the README's table lists exactly the published files")
    else:
        fail("release: the README's table lists %s, cpack published %s" % (listed, published))
    with tempfile.TemporaryDirectory() as fixture_build:
        run(["cmake", "-S", os.path.join(source_dir, "tests", "release", "publish_fixture"), "-B", fixture_build, "-G", "Ninja",
             "-DORV_SOURCE_DIR=" + source_dir])
        check("fixture", fixture_build, "PublishFixture-2.3.4-win64")
        wheel = os.path.join(fixture_build, "package", "host-2.3.4-py3-none-win_amd64.whl")
        if os.path.exists(wheel) and open(wheel).read() == "made from the tool\n":
            ok("fixture: a file made at install time from the installed tree is published")
        else:
            fail("fixture: the file made at install time is missing or was made without the tree")
    with tempfile.TemporaryDirectory() as fixture_build:
        run(["cmake", "-S", os.path.join(source_dir, "tests", "release", "publish_fixture"), "-B", fixture_build, "-G", "Ninja",
             "-DORV_SOURCE_DIR=" + source_dir, "-DPUBLISH_FIXTURE_STAMPS=ON"])
        run(["cpack"], cwd=fixture_build)
        package = os.path.join(fixture_build, "package")
        tool = zipfile.ZipFile(os.path.join(package, "PublishFixture-2.3.4-win64.zip")).read(
            "PublishFixture-2.3.4-win64/bin/tool.txt").decode()
        wheel_path = os.path.join(package, "host-2.3.4-py3-none-win_amd64.whl")
        wheel = open(wheel_path).read() if os.path.exists(wheel_path) else None
        if wheel == "made from " + tool:
            ok("fixture: a file made from a tree that each install changes (as signing does) is made from the archived one")
        else:
            fail("fixture: the archive's tool is %r, the published file was made from %r" % (tool, wheel))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
