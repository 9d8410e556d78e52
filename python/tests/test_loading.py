"""Which library is loaded, and when: by full path only, at the first call."""

from __future__ import annotations

import _ctypes
import os
import unittest
from pathlib import Path

import orv_native_support
from orv_native_support import NativeSupport, NativeSupportError

from .support import replay_library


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
        with self.assertRaisesRegex(NativeSupportError, "is not the replay library"):
            NativeSupport(_ctypes.__file__).read_all()


if __name__ == "__main__":
    unittest.main()
