"""The Python wheel of the release, from the Windows build folder.

Installs the build, reads the wheel back (name, tags, metadata, files, the DLL it carries),
installs it for win_amd64 with pip as a user would, and runs the installed package against the
replay library for every reference case: it must print every published value. A second,
signed install must give a wheel whose DLL is the signed one.

Usage: check_wheel.py BUILD_DIR VERSION REPLAY_LIBRARY REFERENCE_CASES_DIR
"""

from __future__ import annotations

import email.parser
import hashlib
import base64
import json
import os
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path
from typing import Dict, List

PACKAGE_FILES = sorted(f"orv_native_support/{name}" for name in [
    "OrvNativeSupportX64.dll", "__init__.py", "__main__.py", "_ansi_text.py", "_com.py", "_native.py",
    "_buffer_call.py", "_recorded_sections.py", "_report.py", "_version.py", "comparison.py", "errors.py", "machine.py", "py.typed",
    "stored.py", "values.py"])
failures: List[str] = []
SKIPPED = 77  # the test's SKIP_RETURN_CODE


def check(condition: bool, what: str) -> None:
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def run(command: List[str], **options: object) -> "subprocess.CompletedProcess[str]":
    done: "subprocess.CompletedProcess[str]" = subprocess.run(  # type: ignore[call-overload]
        command, capture_output=True, text=True, check=False, **options)
    return done


def install(build: Path, prefix: Path, *settings: str) -> None:
    done = run(["cmake", f"-DCMAKE_INSTALL_PREFIX={prefix}", *settings, "-P", str(build / "cmake_install.cmake")])
    if done.returncode != 0:
        print(done.stdout, done.stderr)
        raise SystemExit(f"FAIL cmake install to {prefix}")


def the_wheel(prefix: Path, version: str) -> Path:
    wheels = sorted((prefix / "packages").glob("*.whl"))
    name = f"orv_native_support-{version}-py3-none-win_amd64.whl"
    check([w.name for w in wheels] == [name], f"packages/ holds {name} alone")
    if not wheels:
        raise SystemExit(1)
    return wheels[0]


def check_contents(wheel: Path, version: str, dll: bytes) -> None:
    info = f"orv_native_support-{version}.dist-info"
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        check(sorted(n for n in names if not n.startswith(info + "/")) == PACKAGE_FILES,
              "the package's files, the DLL among them, and nothing else")
        check(sorted(n for n in names if n.startswith(info + "/")) ==
              [f"{info}/{n}" for n in ("LICENSE", "METADATA", "RECORD", "WHEEL", "top_level.txt")],
              "the metadata files, the licence among them")
        check(not any(n.endswith("/") for n in names), "no directory entries")
        check(len({i.date_time for i in archive.infolist()}) == 1, "one fixed time stamp on every file")
        check(archive.read("orv_native_support/OrvNativeSupportX64.dll") == dll, "the DLL is the installed one")
        wheel_file = email.parser.Parser().parsestr(archive.read(f"{info}/WHEEL").decode())
        check(wheel_file.get_all("Tag") == ["py3-none-win_amd64"], "tagged py3-none-win_amd64 only")
        check(wheel_file["Root-Is-Purelib"] == "true", "installed into purelib")
        metadata = email.parser.Parser().parsestr(archive.read(f"{info}/METADATA").decode())
        check(metadata["Name"] == "orv-native-support" and metadata["Version"] == version,
              f"metadata: orv-native-support {version}, the DLL's version")
        check(metadata["License"] == "MIT" and "License :: OSI Approved :: MIT License" in metadata.get_all("Classifier"),
              "metadata: MIT licence")
        check(bool(metadata["Summary"]) and len(metadata.get_all("Project-URL") or []) >= 2, "metadata: summary, project links")
        check_record(archive, f"{info}/RECORD")


def check_record(archive: zipfile.ZipFile, record_name: str) -> None:
    rows = [line.split(",") for line in archive.read(record_name).decode().splitlines()]
    listed = {row[0]: row[1] for row in rows}
    good = set(listed) == set(archive.namelist())
    for name, digest in listed.items():
        if name != record_name:
            actual = base64.urlsafe_b64encode(hashlib.sha256(archive.read(name)).digest()).rstrip(b"=").decode()
            good = good and digest == f"sha256={actual}"
    check(good, "RECORD lists every file with its digest")


def pip_install(wheel: Path, target: Path, work: Path) -> None:
    environment = dict(os.environ, HOME=str(work / "home"), PIP_CACHE_DIR=str(work / "pip-cache"),
                       PIP_CONFIG_FILE=os.devnull)
    done = run([sys.executable, "-m", "pip", "install", "--platform", "win_amd64", "--only-binary=:all:",
                "--no-index", "--no-deps", "--disable-pip-version-check", "--target", str(target), str(wheel)],
               env=environment)
    check(done.returncode == 0, "pip install --platform win_amd64 --only-binary=:all: --target")
    if done.returncode != 0:
        print(done.stdout, done.stderr)
        raise SystemExit(1)


def installed_environment(target: Path) -> Dict[str, str]:
    environment = dict(os.environ, PYTHONPATH=str(target))
    environment.pop("ORV_SNAPSHOT", None)
    return environment


def check_installed_import(target: Path, dll: bytes) -> None:
    where = run([sys.executable, "-c", "import orv_native_support._native as n; print(n.packaged_dll_path())"],
                env=installed_environment(target), cwd=str(target.parent))
    packaged = Path(where.stdout.strip())
    check(where.returncode == 0 and packaged.parent == target / "orv_native_support" and packaged.read_bytes() == dll,
          "the installed package imports and finds its DLL in its own folder")


def one_call_form(published: Dict[str, object]) -> Dict[str, object]:
    """orvprobe's published values as the package's one call on a zeroed buffer gives them: a
    display text ends at its first zero, and is no value when nothing comes before it."""
    form = dict(published)
    for name, value in published.items():
        if name.startswith("GetDisplay") and isinstance(value, str):
            text = bytes.fromhex(value).split(b"\0", 1)[0]
            form[name] = text.hex() if text else None
    return form


def check_installed_package(target: Path, replay: Path, cases: Path) -> None:
    environment = installed_environment(target)
    # The Windows DLL cannot load on Linux: the command line says to pass the replay build.
    done = run([sys.executable, "-m", "orv_native_support"], env=environment, cwd=str(target.parent))
    check(done.returncode == 1 and done.stdout == "" and "--library PATH" in done.stderr,
          "off Windows, the package's own DLL is refused with a pointer to the replay build")
    for snapshot in sorted(cases.glob("*.snapshot.json")):
        case = snapshot.name[: -len(".snapshot.json")]
        expected = one_call_form(json.loads((cases / f"{case}.expected.json").read_text(encoding="utf-8")))
        done = run([sys.executable, "-m", "orv_native_support", "--library", str(replay), "--replay", str(snapshot),
                    "--json"], env=environment, cwd=str(target.parent))
        printed = json.loads(done.stdout) if done.returncode == 0 else {}
        check(all(printed.get(k, "absent") == v for k, v in expected.items()), f"{case}: every published value")
        if done.returncode != 0:
            print(done.stderr)


def check_signed(build: Path, version: str, work: Path) -> None:
    key, cert = work / "signer.key", work / "signer.pem"
    made = run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Orv wheel test",
                "-addext", "keyUsage=critical,digitalSignature", "-addext", "extendedKeyUsage=codeSigning",
                "-keyout", str(key), "-out", str(cert)])
    if made.returncode != 0:
        check(False, "openssl made a test certificate")
        return
    prefix = work / "signed"
    install(build, prefix, f"-DORV_SIGNING_CERT={cert}", f"-DORV_SIGNING_KEY={key}")
    with zipfile.ZipFile(the_wheel(prefix, version)) as archive:
        carried = archive.read("orv_native_support/OrvNativeSupportX64.dll")
    check(carried == (prefix / "bin" / "OrvNativeSupportX64.dll").read_bytes(), "a signed install's wheel carries the signed DLL")
    (work / "carried.dll").write_bytes(carried)
    verify = run(["osslsigncode", "verify", "-CAfile", str(cert), "-in", str(work / "carried.dll")])
    check(verify.returncode == 0, "the wheel's DLL verifies against the signing certificate")


def main() -> int:
    build, version = Path(sys.argv[1]).resolve(), sys.argv[2]
    replay, cases = Path(sys.argv[3]).resolve(), Path(sys.argv[4]).resolve()
    with tempfile.TemporaryDirectory(prefix="orv-wheel-") as folder:
        work = Path(folder)
        prefix = work / "prefix"
        install(build, prefix)
        dll = (prefix / "bin" / "OrvNativeSupportX64.dll").read_bytes()
        wheel = the_wheel(prefix, version)
        check_contents(wheel, version, dll)
        pip_install(wheel, work / "site", work)
        check_installed_import(work / "site", dll)
        if replay.is_file():
            check_installed_package(work / "site", replay, cases)
        check_signed(build, version, work)
    if failures:
        return 1
    if not replay.is_file():
        # Reported by ctest as skipped, not passed: the main check has not run.
        print(f"SKIP the installed package over the replay library: {replay} was not built")
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
