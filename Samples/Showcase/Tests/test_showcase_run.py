"""Checks a finished showcase run against what the local ad service stored.

Run after the showcase, with SHOWCASE_PROJECT pointing at its project folder (default: the showcase's own):
    python3 -m unittest discover -s Samples/Showcase/Tests -p 'test_*.py'
SHOWCASE_FAULTS=1 marks a run made with --faults: requests may fail, so only what must hold whatever the faults is
checked. SHOWCASE_PREVIOUS_GAME names the store (`local_ad_service.py --dump --json`) of the game played before this
one on the same Saved/, a game without faults: nothing it delivered may reach this game's service.
"""

import json
import os
import sqlite3
import stat
import unittest
from collections import Counter
from pathlib import Path

PROJECT = Path(os.environ.get("SHOWCASE_PROJECT", Path(__file__).resolve().parent.parent))
FAULT_RUN = os.environ.get("SHOWCASE_FAULTS", "") not in ("", "0")
PREVIOUS_GAME = os.environ.get("SHOWCASE_PREVIOUS_GAME", "")
KINDS = ("plane banner", "decal banner", "branded 3D object", "branded flat object")


class ShowcaseRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.report = json.loads((PROJECT / "Saved/Showcase/report.json").read_text(encoding="utf-8"))
        cls.db = sqlite3.connect(f"file:{PROJECT / 'Saved/LocalAdService/service.sqlite3'}?mode=ro", uri=True)
        cls.db.row_factory = sqlite3.Row

    @classmethod
    def tearDownClass(cls):
        cls.db.close()

    def in_level(self):
        return [ad for ad in self.report["ads"] if ad["inLevel"]]

    def samples_by_view(self, per_report=False):
        """Sample times by view (and kind), from the reports the service accepted; per report when asked."""
        rows = self.db.execute(
            "SELECT e.report_id, lower(r.view_id) AS view_id, r.kind, s.time_in_milliseconds FROM engagement_samples s"
            " JOIN engagement_records r ON r.record_id = s.record_id"
            " JOIN engagement_reports e ON e.report_id = r.report_id WHERE e.signature_valid = 1").fetchall()
        by_view = {}
        for row in rows:
            key = (row["report_id"] if per_report else None, row["view_id"], row["kind"])
            by_view.setdefault(key, []).append(row["time_in_milliseconds"])
        return by_view

    def test_each_sample_is_stored_once_under_a_view_the_service_served(self):
        served = {(row["view_id"].lower(), row["kind"]) for row in self.db.execute("SELECT view_id, kind FROM serves")}
        # A report whose answer was lost is sent again; the service stores each sample once all the same.
        for (_, view, kind), times in self.samples_by_view().items():
            with self.subTest(view=view):
                self.assertIn((view, kind), served)
                repeated = [time for time, count in Counter(times).items() if count > 1]
                self.assertEqual(repeated, [], "samples stored more than once")
        self.assertEqual(self.report["engagementReports"]["storedTwiceSamples"], 0)
        self.assertEqual(self.report["engagementReports"]["misplacedSamples"], 0)
        self.assertEqual(self.report["engagementReports"]["unknownViewSamples"], 0)

    def test_the_report_agrees_with_the_store(self):
        accepted = self.db.execute("SELECT count(*) FROM engagement_reports WHERE signature_valid = 1").fetchone()[0]
        self.assertEqual(self.report["engagementReports"]["accepted"], accepted)
        received_again = self.db.execute("SELECT coalesce(sum(repeated_samples), 0) FROM engagement_reports"
                                          " WHERE signature_valid = 1").fetchone()[0]
        self.assertEqual(self.report["engagementReports"]["receivedAgainSamples"], received_again)
        by_view = self.samples_by_view()
        for ad in self.in_level():
            with self.subTest(ad=ad["name"]):
                views = {view.lower() for view in ad["viewIds"]}
                stored = len({(view, time) for (_, view, _), times in by_view.items() if view in views
                              for time in times})
                self.assertEqual(ad["samples"], stored)
                self.assertEqual(len(ad["coverageOverTime"]), stored)
                placements = {row["placement_id"].lower() for row in self.db.execute(
                    "SELECT placement_id FROM serves WHERE lower(view_id) IN (%s)" % ",".join("?" * len(views)),
                    sorted(views))}
                self.assertLessEqual(placements, {ad["placementId"].lower()})

    def test_the_files_holding_keys_are_their_owners_alone(self):
        for path in (PROJECT / "Content/Vantoro/VantAPIData.json", PROJECT / "Saved/VantoroSDK/SaveGame.key"):
            with self.subTest(path=path.name):
                self.assertEqual(stat.S_IMODE(path.stat().st_mode), 0o600)

    def test_the_remembered_password_is_sealed(self):
        user = self.report["user"]
        save = Path(user["saveGame"])
        self.assertTrue(save.is_file(), "no remembered user")
        content = save.read_bytes()
        self.assertIn(user["email"].encode("utf-8"), content)
        password = self.demo_password()
        for encoding in ("utf-8", "utf-16-le", "utf-16-be"):
            self.assertNotIn(password.encode(encoding), content, encoding)
        self.assertTrue(user["passwordSealed"])

    def test_every_tracked_ad_is_sampled(self):
        # Requests that fail on purpose are asked again, so this holds in a fault run as well.
        for ad in self.in_level():
            if ad["tracked"]:
                with self.subTest(ad=ad["name"]):
                    self.assertGreater(ad["samples"], 0, "tracked but never sampled")

    @unittest.skipIf(FAULT_RUN, "requests fail on purpose in a fault run")
    def test_every_kind_in_the_level_is_shown_and_every_tracked_ad_sampled(self):
        kinds = {ad["kind"] for ad in self.in_level()}
        self.assertEqual(self.report["leftOut"], [])
        for kind in KINDS:
            with self.subTest(kind=kind):
                self.assertIn(kind, kinds)
        for ad in self.in_level():
            with self.subTest(ad=ad["name"]):
                stored = self.db.execute("SELECT count(*) FROM serves WHERE lower(placement_id) = lower(?)",
                                         (ad["placementId"],)).fetchone()[0]
                self.assertGreater(stored, 0, "never served")
                self.assertGreater(len(ad["shown"]), 0)
                if ad["tracked"]:
                    self.assertGreater(ad["samples"], 0, "shown but never sampled")

    @unittest.skipIf(FAULT_RUN, "a report whose answer was lost is sent again")
    def test_no_sample_reached_the_service_twice(self):
        # Every report is answered when nothing fails, so a sample that arrives again was sent twice by the game.
        repeats = self.db.execute("SELECT report_id, repeated_samples FROM engagement_reports"
                                  " WHERE signature_valid = 1 AND repeated_samples > 0").fetchall()
        self.assertEqual([tuple(row) for row in repeats], [],
                         "(report, samples) that the service received again in a run without faults")

    @unittest.skipIf(FAULT_RUN, "requests fail on purpose in a fault run")
    def test_the_engagement_report_was_accepted_with_a_valid_signature(self):
        reports = self.db.execute("SELECT signature_valid, user_id FROM engagement_reports").fetchall()
        self.assertGreater(len(reports), 0)
        self.assertTrue(all(report["signature_valid"] for report in reports))
        self.assertTrue(self.report["engagementReports"]["takenFromTheGamesBuffer"])
        self.assertTrue(self.report["user"]["loggedIn"])

    @unittest.skipUnless(PREVIOUS_GAME, "no previous game named (SHOWCASE_PREVIOUS_GAME)")
    def test_nothing_the_previous_game_delivered_reaches_this_one(self):
        previous = json.loads(Path(PREVIOUS_GAME).read_text(encoding="utf-8"))
        # With faults a report of it may have been stored while its answer was cut, and rightly be sent again.
        faults = [row["fault"] for row in previous["requests"] if row["fault"]]
        self.assertEqual(faults, [], "the previous game met faults; the check needs one without")
        delivered = {(record["view_id"].lower(), sample["time_in_milliseconds"])
                     for report in previous["engagement_reports"] for record in report["records"]
                     for sample in record["samples"]}
        self.assertTrue(delivered, "the previous game delivered no sample to compare with")
        # The keys hold every (view, time) this service received, stored or ignored as a repeat.
        received = {(view.lower(), time) for view, time in self.db.execute(
            "SELECT view_id, time_in_milliseconds FROM engagement_sample_keys")}
        again = sorted(delivered & received)
        if again:
            self.fail(f"{len(again)} samples that the previous game delivered reached this game's service again;"
                      f" the first (view, ms): {again[:5]}{' ...' if len(again) > 5 else ''}")

    def demo_password(self):
        for line in (PROJECT / "Config/DefaultGame.ini").read_text(encoding="utf-8").splitlines():
            if line.strip().startswith("DemoPassword="):
                return line.split("=", 1)[1].strip()
        self.fail("no DemoPassword in DefaultGame.ini")


if __name__ == "__main__":
    unittest.main()
