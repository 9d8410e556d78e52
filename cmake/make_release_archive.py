#!/usr/bin/env python3
"""Packs files of the build into one archive of the release that gives the same bytes on every
build of the same files: one top folder, entries sorted by name, one fixed time, modes 0755 for
executables and 0644 for the rest, no owner or build machine. A .zip or a .tar.gz, by OUTPUT's
name.

Usage: make_release_archive.py OUTPUT TOP DEST=SOURCE...
  DEST    a path inside TOP
  SOURCE  a file, or a folder whose files go under DEST at their relative paths
          (Python's __pycache__ folders left out)
"""
import gzip
import io
import os
import stat
import sys
import tarfile
import zipfile

# The earliest time a zip entry can hold; the tar entries get the epoch.
ZIP_TIME = (1980, 1, 1, 0, 0, 0)


def entries(mappings):
    """(path inside the top folder, source file) for every file, sorted by path."""
    found = {}
    for mapping in mappings:
        dest, sep, source = mapping.partition("=")
        if not sep or not dest or not source:
            raise SystemExit("make_release_archive.py: %r is not DEST=SOURCE" % mapping)
        if os.path.isdir(source):
            for folder, dirs, files in os.walk(source):
                dirs[:] = [d for d in dirs if d != "__pycache__"]
                for name in files:
                    path = os.path.join(folder, name)
                    found[dest + "/" + os.path.relpath(path, source).replace(os.sep, "/")] = path
        elif os.path.isfile(source):
            found[dest] = source
        else:
            raise SystemExit("make_release_archive.py: %s does not exist" % source)
    return sorted(found.items())


def mode_of(source):
    return 0o755 if os.stat(source).st_mode & stat.S_IXUSR else 0o644


def folders_of(paths):
    """Every folder that holds one of the paths, parents first."""
    folders = set()
    for path in paths:
        parts = path.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            folders.add("/".join(parts[:i]))
    return sorted(folders)


def write_zip(output, top, files):
    with zipfile.ZipFile(output, "w") as archive:
        for folder in [top] + [top + "/" + f for f in folders_of([p for p, _ in files])]:
            info = zipfile.ZipInfo(folder + "/", ZIP_TIME)
            info.create_system = 3
            info.external_attr = (stat.S_IFDIR | 0o755) << 16 | 0x10
            archive.writestr(info, b"")
        for path, source in files:
            info = zipfile.ZipInfo(top + "/" + path, ZIP_TIME)
            info.create_system = 3
            info.external_attr = (stat.S_IFREG | mode_of(source)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(source, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


def write_tar_gz(output, top, files):
    def info(name, kind, mode, size=0):
        entry = tarfile.TarInfo(name)
        entry.type, entry.mode, entry.size, entry.mtime = kind, mode, size, 0
        entry.uid = entry.gid = 0
        entry.uname = entry.gname = ""
        return entry

    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for folder in [top] + [top + "/" + f for f in folders_of([p for p, _ in files])]:
            archive.addfile(info(folder, tarfile.DIRTYPE, 0o755))
        for path, source in files:
            with open(source, "rb") as f:
                content = f.read()
            archive.addfile(info(top + "/" + path, tarfile.REGTYPE, mode_of(source), len(content)), io.BytesIO(content))
    # No file name and time 0 in the gzip header.
    with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as packed:
        packed.write(data.getvalue())


def main(output, top, *mappings):
    files = entries(mappings)
    temporary = output + ".part"
    if output.endswith(".zip"):
        write_zip(temporary, top, files)
    elif output.endswith(".tar.gz"):
        write_tar_gz(temporary, top, files)
    else:
        raise SystemExit("make_release_archive.py: %s is neither a .zip nor a .tar.gz" % output)
    os.replace(temporary, output)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
