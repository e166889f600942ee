#!/usr/bin/env python3
"""tools/standin-backend/load.py: its verdict says NO for a missing or doubled
upload, and yes for a short clean run against the demo data (whose seeded
weighings are not the run's). holders.py runs and reports. STANDIN_BACKEND
names the stand-in to run."""
import os
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LOAD = os.path.join(ROOT, "tools", "standin-backend", "load.py")
HOLDERS = os.path.join(ROOT, "tools", "standin-backend", "holders.py")
sys.path.insert(0, os.path.dirname(LOAD))

import load  # noqa: E402


class Verdict(unittest.TestCase):
    def test_only_every_upload_stored_once_passes(self):
        cases = [
            # what, accepted ids, ids stored during the run, allowed without answer, ok
            ("every upload once", [5, 6, 7], [5, 6, 7], 0, True),
            ("an accepted upload missing", [5, 6, 7], [5, 7], 0, False),
            ("an id answered twice", [5, 6, 6], [5, 6], 0, False),
            ("an upload stored twice", [5, 6], [5, 6, 7], 0, False),
            ("nothing accepted", [], [], 0, False),
            ("after a kill, one stored before its answer", [5, 6], [5, 6, 7], 1, True),
            ("after a kill, an accepted upload missing", [5, 6, 7], [5, 6], 2, False),
        ]
        for what, accepted, stored, allowed, ok in cases:
            with self.subTest(what):
                self.assertEqual(load.verdict(accepted, stored, allowed)[0], ok)


class Run(unittest.TestCase):
    def test_a_short_run_against_the_demo_data_is_exactly_once(self):
        run = subprocess.run(
            [sys.executable, LOAD, "--binary", os.environ["STANDIN_BACKEND"], "--clients", "2", "--seconds", "8",
             "--public-key", os.path.join(ROOT, "Resources", "rsa_public_key.pem")],
            capture_output=True, text=True, timeout=200)
        self.assertIn("exactly once: yes", run.stdout, run.stdout + run.stderr)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


class Holders(unittest.TestCase):
    def test_a_short_run_of_pipelined_picture_holders_reports_the_probes(self):
        run = subprocess.run(
            [sys.executable, HOLDERS, "--binary", os.environ["STANDIN_BACKEND"], "--row", "4", "--holders", "4",
             "--seconds", "3", "--public-key", os.path.join(ROOT, "Resources", "rsa_public_key.pem")],
            capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"row 4: \d+ of \d+ probes answered", run.stdout + run.stderr)
        self.assertIn("stand-in: peak memory", run.stdout)


if __name__ == "__main__":
    unittest.main()
