#!/usr/bin/env python3
"""Writes the NuGet package as a zip of our own making, the same bytes for the same inputs.

Debian's nuget 2.8.7 cannot pack it: it refuses the <license> and <readme> elements, and its
zips carry the time of packing. Here every entry has one fixed time and a fixed order, there is
no directory entry, and [Content_Types].xml names a type for every extension the zip holds (an
install drops a file whose extension has none).

Usage: make_nupkg.py OUTPUT ID VERSION NAME=FILE...   (NAME: the path inside the package)
"""
import sys
import zipfile
from xml.sax.saxutils import escape

# 1980-01-01 00:00:00, the first time a zip can hold; nothing of the build's clock goes in.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
MANIFEST_RELATIONSHIP = "http://schemas.microsoft.com/packaging/2010/07/manifest"

DESCRIPTION = (
    "Binding values of this machine from OrvNativeSupportX64.dll (64-bit Windows): every value in "
    "one call or each component alone, display texts decoded in the DLL's ANSI code page, a "
    "versioned text form to store at activation, and a comparison with a policy such as "
    "'at least 6 components equal, the processor always'. Carries the DLL for win-x64 and copies "
    "it beside .NET Framework applications.")


def nuspec(package_id, version, readme):
    return f"""<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd">
  <metadata>
    <id>{escape(package_id)}</id>
    <version>{escape(version)}</version>
    <title>OrvNativeSupportX64 for .NET</title>
    <authors>Orv</authors>
    <owners>Orv</owners>
    <requireLicenseAcceptance>false</requireLicenseAcceptance>
    <license type="expression">MIT</license>
    <licenseUrl>https://licenses.nuget.org/MIT</licenseUrl>
    <readme>{escape(readme)}</readme>
    <description>{escape(DESCRIPTION)}</description>
    <tags>licensing machine-binding hardware-id native x64</tags>
  </metadata>
</package>
"""


def content_types(names):
    extensions = sorted({name.rsplit(".", 1)[1].lower() for name in names if "." in name.rsplit("/", 1)[-1]})
    defaults = "".join(
        f'<Default Extension="{e}" ContentType="application/vnd.openxmlformats-package.relationships+xml" />'
        if e == "rels" else f'<Default Extension="{e}" ContentType="application/octet" />'
        for e in extensions)
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            f"{defaults}</Types>")


def relationships(manifest_name):
    return ('<?xml version="1.0" encoding="utf-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Type="{MANIFEST_RELATIONSHIP}" Target="/{manifest_name}" Id="R0" />'
            "</Relationships>")


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    output, package_id, version = argv[1:4]
    files = []
    for pair in argv[4:]:
        name, _, path = pair.partition("=")
        with open(path, "rb") as f:
            files.append((name, f.read()))
    readme = next((name for name, _ in files if name.lower().endswith(".md") and "/" not in name), None)
    if readme is None:
        print("make_nupkg.py: the package needs a readme (a .md file at its root)", file=sys.stderr)
        return 2

    manifest_name = f"{package_id}.nuspec"
    entries = [(manifest_name, nuspec(package_id, version, readme).encode("utf-8"))] + files
    entries.append(("_rels/.rels", relationships(manifest_name).encode("utf-8")))
    entries.append(("[Content_Types].xml", content_types([name for name, _ in entries]).encode("utf-8")))

    with zipfile.ZipFile(output, "w") as package:
        for name, data in entries:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 0
            package.writestr(info, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
