"""The read_all benchmark (python/benchmarks, run by scripts/run-benchmarks.sh python) still runs:
a few rounds, its figures all there. The figures themselves depend on the machine."""

from __future__ import annotations

import json
import subprocess
import sys
import unittest

from .support import REPO, replay_library, snapshot_path


class BenchmarkSmokeTest(unittest.TestCase):
    def test_runs_and_reports_every_figure(self) -> None:
        done = subprocess.run([sys.executable, str(REPO / "python" / "benchmarks" / "read_all_benchmark.py"),
                               str(replay_library()), str(snapshot_path("office-desktop")), "--rounds", "3", "--json"],
                              capture_output=True, text=True, timeout=120, check=False)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        figures = json.loads(done.stdout)
        self.assertEqual(set(figures), {"plainCalls", "readAll", "guardedCalls", "codePage", "values", "ratio"})
        self.assertTrue(all(value > 0 for value in figures.values()), figures)


if __name__ == "__main__":
    unittest.main()
