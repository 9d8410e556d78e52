"""Which library is loaded, and when: by full path only, at the first call; the production path
never the replay build."""

from __future__ import annotations

import _ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from typing import Tuple

import orv_native_support
from orv_native_support import NativeSupport, NativeSupportError

from .support import REPO, replay_library, snapshot_path, surface_table

# What a refused read would have printed, had it read: the office desktop's Windows value.
OFFICE_WINDOWS = "e4add9345ef7117e8f4d0a51059632340a52914af90fd2d62b0924624b5f15b5"


class LoadingTest(unittest.TestCase):
    def test_nothing_loads_before_the_first_call(self) -> None:
        support = NativeSupport("/nonexistent/OrvNativeSupportX64.dll")
        with self.assertRaises(FileNotFoundError) as raised:
            support.user_name()
        self.assertEqual(raised.exception.filename, "/nonexistent/OrvNativeSupportX64.dll")

    def test_default_is_the_dll_in_the_package_folder(self) -> None:
        # The source tree holds no DLL, so the default load fails, naming where it looked.
        package = Path(orv_native_support.__file__).resolve().parent
        with self.assertRaises(FileNotFoundError) as raised:
            NativeSupport().bindings()
        self.assertEqual(raised.exception.filename, str(package / "OrvNativeSupportX64.dll"))

    def test_a_relative_path_names_a_file_not_a_search(self) -> None:
        # ctypes given a bare name asks the dynamic loader to search for it; the package must
        # load the file of that name in the current folder instead.
        library = replay_library()
        before = os.getcwd()
        os.chdir(library.parent)
        try:
            self.assertTrue(NativeSupport(library.name).is_replay)
        finally:
            os.chdir(before)

    def test_a_library_that_is_not_ours(self) -> None:
        with self.assertRaisesRegex(NativeSupportError, "is not the replay build"):
            NativeSupport(_ctypes.__file__).read_all()


class InstalledPackageTest(unittest.TestCase):
    """The package copied into a folder of its own with a file in place of its DLL, run as a
    host runs it, with ORV_SNAPSHOT naming a recorded machine."""

    def setUp(self) -> None:
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.site = Path(folder.name)
        shutil.copytree(REPO / "python" / "src" / "orv_native_support", self.site / "orv_native_support")
        self.dll = self.site / "orv_native_support" / "OrvNativeSupportX64.dll"

    def run_host(self, *args: str) -> Tuple[int, str, str]:
        environment = dict(os.environ, PYTHONPATH=str(self.site),
                           ORV_SNAPSHOT=str(snapshot_path("office-desktop")))
        done = subprocess.run([sys.executable, *args], capture_output=True, text=True, env=environment,
                              timeout=60, check=False)
        return done.returncode, done.stdout, done.stderr

    def test_the_production_path_refuses_the_replay_build(self) -> None:
        # The replay build copied under the production name: the default read refuses it before
        # reading anything, and the command line without --library does too.
        shutil.copyfile(replay_library(), self.dll)
        message = surface_table()["messages"]["replayBuildRefused"].format(path=self.dll)
        read = "from orv_native_support import NativeSupport\nprint(NativeSupport().{})\n"
        for name, args in (("read_all", ["-c", read.format("read_all()")]),
                           ("is_replay", ["-c", read.format("is_replay")]),
                           ("one binding", ["-c", read.format("bindings().windows")]),
                           ("command line", ["-m", "orv_native_support", "--store"]),
                           ("command line, table", ["-m", "orv_native_support"])):
            with self.subTest(name):
                status, out, err = self.run_host(*args)
                self.assertNotEqual(status, 0)
                self.assertEqual(out, "")
                self.assertIn(message, err)
                self.assertNotIn(OFFICE_WINDOWS, err)

    def test_the_test_entry_reads_the_replay_build(self) -> None:
        shutil.copyfile(replay_library(), self.dll)
        status, out, err = self.run_host(
            "-c", "import sys\nfrom orv_native_support import NativeSupport\n"
                  "support = NativeSupport(library=sys.argv[1])\nprint(support.is_replay, support.bindings().windows)\n",
            str(self.dll))
        self.assertEqual((status, out, err), (0, f"True {OFFICE_WINDOWS}\n", ""))

    def test_a_dll_this_system_cannot_load_points_to_the_replay_build(self) -> None:
        if os.name == "nt":
            self.skipTest("the DLL loads on Windows")
        self.dll.write_bytes(b"MZ" + bytes(510))
        for name, args in (("read", ["-c", "from orv_native_support import NativeSupport\nNativeSupport().read_all()\n"]),
                           ("command line", ["-m", "orv_native_support"])):
            with self.subTest(name):
                status, out, err = self.run_host(*args)
                self.assertNotEqual(status, 0)
                self.assertIn(f"{self.dll} cannot be loaded here", err)
                self.assertIn("NativeSupport(library=PATH)", err)
                self.assertIn("--library PATH", err)


if __name__ == "__main__":
    unittest.main()
