"""What the service answers and what it stores: logins, serves, views, offer claims and engagement reports."""

import shutil
import sqlite3
import stat
import tempfile
import unittest
from pathlib import Path

from .support import DEMO_PASSWORD, ServiceTestCase

from localadservice import dump
from localadservice.store import Store

LOGIN = ("mutation LoginUser($email: String, $password: String!, $username: String) { LoginUser(input: { email: $email,"
         " password: $password, username: $username }) { gameId jwt scopes userId validUntil } }")
BATCH_SERVE = ("query BatchServeAd($batchServeAdInput: [BatchServeAdInput!]!, $email: String, $username: String,"
               " $brandId: String) {BatchServeAd(batchServeAdInput: $batchServeAdInput, email: $email,"
               " username: $username, brandId: $brandId) { adSurfaceId, ads {adId adSurfaceId adType placeholderUrl"
               " url viewId html hasOffer }}}")
SERVE_OBJECT = ("query ServeBrandedObject($brandedObjectPlacementId: String!, $email: String, $username: String)"
                " { ServeBrandedObject (brandedObjectPlacementId: $brandedObjectPlacementId, email: $email,"
                " username: $username){ viewId modelUrl textureUrl brandedObjectId brandedObjectPlacementId }}")
OFFERS = ("query AdOffers($input: AdOfferInput) { AdOffers(input: $input) { items { adOfferId adId title message"
          " buttonUrl buttonText createdAt updatedAt adOfferImage { fileId extension name } brand { brandId name } }"
          " nextToken } }")
CLAIM = "mutation ClaimAdOffer($input: ClaimAdOfferInput!) { ClaimAdOffer(input: $input) }"
ADD_VIEW = ("mutation AddAdView($viewId: String!, $viewedDurationInSeconds: String!) {AddAdView(input: { viewId:"
            " $viewId, viewedDurationInSeconds: $viewedDurationInSeconds}) { viewId viewCount viewedDurationInSeconds"
            " impressionRecorded } }")
TRACK = "mutation BatchTrackEngagement($input: TrackEngagementBatchInput!) { BatchTrackEngagement(input: $input)}"
USER = "query User { User { userId email data { firstName lastName } } }"


def ad_sample(time, coverage, angle="10.0"):
    return {"angleView": angle, "timeInMilliseconds": time, "screenCoveragePercentage": coverage}


class LoginTest(ServiceTestCase):
    def test_login_by_email_or_user_name_and_the_token_identifies_the_user(self):
        for name, variables in (("email", {"email": "DEMO@example.com", "password": DEMO_PASSWORD}),
                                ("user name", {"username": "demo", "password": DEMO_PASSWORD})):
            with self.subTest(name):
                token = self.data(LOGIN, variables)["LoginUser"]
                self.assertEqual((token["userId"], token["gameId"]), ("u-demo", "g-neon-harbour"))
                self.assertEqual(token["scopes"], ["jwt_get_token", "user_all"])
                self.assertEqual(self.data(USER, login_token=token["jwt"])["User"]["email"], "demo@example.com")

    def test_wrong_logins_are_refused_and_recorded(self):
        cases = [("wrong password", {"email": "demo@example.com", "password": "guess"}, "UNAUTHENTICATED"),
                 ("unknown user", {"email": "nobody@example.com", "password": DEMO_PASSWORD}, "UNAUTHENTICATED"),
                 ("user name of another user", {"email": "demo@example.com", "username": "someone",
                                                "password": DEMO_PASSWORD}, "UNAUTHENTICATED"),
                 ("password alone", {"password": DEMO_PASSWORD}, "BAD_USER_INPUT")]
        for name, variables, code in cases:
            with self.subTest(name):
                self.assertEqual(self.error_codes(LOGIN, variables), [code])
        logins = dump.collect(self.store)["logins"]
        self.assertEqual([login["succeeded"] for login in logins], [False, False, False])
        self.assertEqual(self.error_codes(USER), ["UNAUTHENTICATED"])

    def test_passwords_and_tokens_are_not_kept_in_the_clear(self):
        token = self.login()
        database = (self.folder / "data" / "service.sqlite3").read_bytes()
        for secret in (DEMO_PASSWORD, token):
            self.assertNotIn(secret.encode(), database)
        for row in self.store.query("SELECT * FROM requests"):
            self.assertNotIn(token, " ".join(str(value) for value in row))
        # What holds them is its owner's alone, journal included.
        for name in ("service.sqlite3", "service.sqlite3-wal"):
            with self.subTest(name):
                self.assertEqual(stat.S_IMODE((self.folder / "data" / name).stat().st_mode), 0o600)


class ServingTest(ServiceTestCase):
    def serve(self, entries):
        variables = {"batchServeAdInput": [{"adSurfaceId": surface, "numberOfAds": count} for surface, count in entries],
                     "email": "demo@example.com"}
        return self.data(BATCH_SERVE, variables)["BatchServeAd"]

    def test_batch_serve_answers_each_surface_with_new_views(self):
        first = self.serve([("plane-image", 2), ("PLANE-HTML", 1), ("plane-video", 1), ("decal", 0),
                            ("no-such-surface", 3), ("plane-video", -1)])
        self.assertEqual([entry["adSurfaceId"] for entry in first],
                         ["plane-image", "plane-html", "plane-video", "decal", "no-such-surface", "plane-video"])
        self.assertEqual([len(entry["ads"]) for entry in first], [2, 1, 1, 0, 0, 0])
        image, html, video = first[0]["ads"][0], first[1]["ads"][0], first[2]["ads"][0]
        self.assertEqual((image["adType"], image["hasOffer"], image["html"]), ("BANNER", True, ""))
        self.assertEqual(image["url"], "https://127.0.0.1:4443/media/volt-300x250.png")
        self.assertEqual((html["url"], html["hasOffer"]), ("", False))
        self.assertIn("Gripline", html["html"])
        self.assertEqual((video["adType"], video["url"][-4:]), ("VIDEO", ".mp4"))

        again = self.serve([("plane-image", 1)])[0]["ads"][0]
        self.assertEqual(again["adId"], "ad-nova-webp", "the rotation goes on where the last serve stopped")
        views = [ad["viewId"] for entry in first for ad in entry["ads"]] + [again["viewId"]]
        self.assertEqual(len(set(views)), len(views))
        serves = dump.collect(self.store)["serves"]
        self.assertEqual(sorted(serve["view_id"] for serve in serves), sorted(views))
        self.assertTrue(all(serve["email"] == "demo@example.com" for serve in serves))

    def test_one_answer_holds_each_ad_once(self):
        ads = self.serve([("plane-image", 50)])[0]["ads"]
        self.assertEqual(sorted(ad["adId"] for ad in ads), ["ad-grip-jpg", "ad-nova-webp", "ad-volt-png"])

    def test_branded_objects_3d_and_flat(self):
        solid = self.data(SERVE_OBJECT, {"brandedObjectPlacementId": "bo-3d"})["ServeBrandedObject"]
        self.assertTrue(solid["modelUrl"].endswith("/media/volt-can.obj"))
        self.assertTrue(solid["textureUrl"].endswith("/media/volt-can.png"))
        flat = self.data(SERVE_OBJECT, {"brandedObjectPlacementId": "bo-flat"})["ServeBrandedObject"]
        self.assertEqual(flat["modelUrl"], "")
        self.assertTrue(flat["textureUrl"].endswith("/media/nova-poster.jpg"))
        self.assertEqual(self.error_codes(SERVE_OBJECT, {"brandedObjectPlacementId": "nope"}), ["NOT_FOUND"])


class OffersAndViewsTest(ServiceTestCase):
    def test_offers_are_listed_and_claimed_once_per_user(self):
        offers = self.data(OFFERS, {"input": {"adId": "ad-volt-png"}})["AdOffers"]["items"]
        self.assertEqual([offer["adOfferId"] for offer in offers], ["offer-volt-12pack"])
        self.assertEqual(offers[0]["brand"]["name"], "Volt Energy")
        self.assertEqual(len(self.data(OFFERS)["AdOffers"]["items"]), 2)

        claim = {"input": {"adOfferId": "offer-volt-12pack"}}
        self.assertEqual(self.error_codes(CLAIM, claim), ["UNAUTHENTICATED"])
        token = self.login()
        self.assertEqual(self.data(CLAIM, claim, token)["ClaimAdOffer"], True)
        self.assertEqual(self.data(CLAIM, claim, token)["ClaimAdOffer"], False)
        self.assertEqual(self.error_codes(CLAIM, {"input": {"adOfferId": ""}}, token), ["NOT_FOUND"])
        claims = dump.collect(self.store)["offer_claims"]
        self.assertEqual([(row["ad_offer_id"], row["user_id"]) for row in claims], [("offer-volt-12pack", "u-demo")])

    def test_ad_views_count_and_record_impressions(self):
        view = self.data(BATCH_SERVE, {"batchServeAdInput": [{"adSurfaceId": "plane-image", "numberOfAds": 1}]})[
            "BatchServeAd"][0]["ads"][0]["viewId"]
        short = self.data(ADD_VIEW, {"viewId": view, "viewedDurationInSeconds": "0.5"})["AddAdView"]
        long = self.data(ADD_VIEW, {"viewId": view, "viewedDurationInSeconds": "4.750"})["AddAdView"]
        self.assertEqual((short["viewCount"], short["impressionRecorded"]), (1, False))
        self.assertEqual((long["viewCount"], long["impressionRecorded"], long["viewedDurationInSeconds"]),
                         (2, True, 4.75))
        for name, variables, code in (("unknown view", {"viewId": "v-x", "viewedDurationInSeconds": "1"}, "NOT_FOUND"),
                                      ("not a number", {"viewId": view, "viewedDurationInSeconds": "1s"},
                                       "BAD_USER_INPUT"),
                                      ("negative", {"viewId": view, "viewedDurationInSeconds": "-1"},
                                       "BAD_USER_INPUT")):
            with self.subTest(name):
                self.assertEqual(self.error_codes(ADD_VIEW, variables), [code])
        self.assertEqual(len(dump.collect(self.store)["ad_views"]), 2)


class EngagementTest(ServiceTestCase):
    def test_reports_are_stored_with_every_sample_under_its_view(self):
        views = {entry["adSurfaceId"]: entry["ads"][0]["viewId"] for entry in self.data(
            BATCH_SERVE, {"batchServeAdInput": [{"adSurfaceId": "plane-image", "numberOfAds": 1},
                                                {"adSurfaceId": "decal", "numberOfAds": 1}]})["BatchServeAd"]}
        solid = self.data(SERVE_OBJECT, {"brandedObjectPlacementId": "bo-3d"})["ServeBrandedObject"]["viewId"]
        token = self.login()
        batch = {"input": {
            "adEngagements": [
                {"viewId": views["plane-image"], "data": [ad_sample(1500, "3.0", "12.5"), ad_sample(1700, "10.25")]},
                {"viewId": views["decal"], "data": []},
                {"viewId": "", "data": [ad_sample(1900, "1.0")]},
            ],
            "brandedObjectEngagements": [
                {"viewId": solid, "data": [{"timeInMilliseconds": 2000, "screenCoveragePercentage": "7.5"}]},
            ],
        }}
        self.assertIs(self.data(TRACK, batch, token)["BatchTrackEngagement"], True)

        [report] = dump.collect(self.store)["engagement_reports"]
        self.assertEqual((report["user_id"], report["signature_valid"]), ("u-demo", True))
        records = report["records"]
        self.assertEqual([(record["kind"], record["view_id"], record["known_view"]) for record in records], [
            ("ad", views["plane-image"], True), ("ad", views["decal"], True), ("ad", "", False),
            ("branded_object", solid, True)])
        self.assertEqual(records[0]["placement_id"], "plane-image")
        self.assertEqual(records[0]["samples"], [
            {"time_in_milliseconds": 1500, "angle_view": "12.5", "screen_coverage_percentage": "3.0"},
            {"time_in_milliseconds": 1700, "angle_view": "10.0", "screen_coverage_percentage": "10.25"}])
        self.assertEqual(records[3]["samples"], [
            {"time_in_milliseconds": 2000, "angle_view": None, "screen_coverage_percentage": "7.5"}])

        text = dump.as_text(dump.collect(self.store))
        self.assertIn("Engagement reports (1; ", text)
        self.assertIn(f"view {views['plane-image']}  plane-image  volt-300x250.png  2 samples", text)

    def test_a_report_sent_again_stores_no_sample_twice_counts_the_repeats_and_unserved_views_are_flagged(self):
        view = self.data(BATCH_SERVE, {"batchServeAdInput": [{"adSurfaceId": "plane-image", "numberOfAds": 1}]})[
            "BatchServeAd"][0]["ads"][0]["viewId"]
        token = self.login()
        # Repeats within one report: a time twice in one record, and again in a second record of the same view.
        first = {"input": {"adEngagements": [
            {"viewId": view, "data": [ad_sample(100, "5.0"), ad_sample(200, "6.0"), ad_sample(100, "5.0")]},
            {"viewId": "never-served", "data": [ad_sample(100, "1.0")]},
            {"viewId": view.upper(), "data": [ad_sample(200, "6.0"), ad_sample(250, "6.5")]}],
            "brandedObjectEngagements": []}}
        # The answer to the first was lost: the game sends it again with what it measured since.
        again = {"input": {"adEngagements": [
            {"viewId": view.upper(), "data": [ad_sample(100, "5.0"), ad_sample(200, "6.0"), ad_sample(250, "6.5"),
                                              ad_sample(300, "7.0")]}],
            "brandedObjectEngagements": []}}
        for batch in (first, again):
            self.assertIs(self.data(TRACK, batch, token)["BatchTrackEngagement"], True)

        reports = dump.collect(self.store)["engagement_reports"]
        stored = [(record["view_id"].lower(), record["known_view"], [sample["time_in_milliseconds"]
                   for sample in record["samples"]]) for report in reports for record in report["records"]]
        self.assertEqual(stored, [(view.lower(), True, [100, 200]), ("never-served", False, [100]),
                                  (view.lower(), True, [250]), (view.lower(), True, [300])])
        self.assertEqual([report["repeated_samples"] for report in reports], [2, 3])
        text = dump.as_text(dump.collect(self.store))
        self.assertIn("Engagement reports (2; 1 samples under views never served; 5 samples received again, ignored)",
                      text)
        self.assertEqual([line.rsplit("  ", 1)[1] for line in text.splitlines() if line.startswith("  report ")],
                         ["2 repeated samples ignored", "3 repeated samples ignored"])

    def test_a_batch_with_a_bad_sample_is_refused_whole(self):
        good = {"viewId": "v-1", "data": [ad_sample(100, "5.0")]}
        for name, sample in (("coverage not a number", ad_sample(200, "lots")),
                             ("coverage above 100", ad_sample(200, "100.5")),
                             ("angle not finite", ad_sample(200, "5.0", "nan")),
                             ("negative time", ad_sample(-1, "5.0"))):
            with self.subTest(name):
                batch = {"input": {"adEngagements": [good, {"viewId": "v-2", "data": [sample]}],
                                   "brandedObjectEngagements": []}}
                self.assertEqual(self.error_codes(TRACK, batch), ["BAD_USER_INPUT"])
        self.assertEqual(dump.collect(self.store)["engagement_reports"], [])
        self.assertEqual(self.store.query_one("SELECT COUNT(*) FROM engagement_samples")[0], 0)


class OlderStoreTest(unittest.TestCase):
    def test_a_store_made_before_columns_were_added_gains_them_with_their_defaults(self):
        folder = Path(tempfile.mkdtemp(prefix="localadservice-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        path = folder / "service.sqlite3"
        older = sqlite3.connect(path)
        older.executescript("""
            CREATE TABLE engagement_reports (report_id INTEGER PRIMARY KEY, at TEXT NOT NULL, game_id TEXT NOT NULL,
                                             user_id TEXT, signature_valid INTEGER NOT NULL);
            CREATE TABLE engagement_records (record_id INTEGER PRIMARY KEY, report_id INTEGER NOT NULL,
                                             position INTEGER NOT NULL, kind TEXT NOT NULL, view_id TEXT NOT NULL);
            INSERT INTO engagement_reports VALUES (1, '2024-05-01T10:00:00.000Z', 'g-neon-harbour', 'u-demo', 1);
            INSERT INTO engagement_records VALUES (1, 1, 0, 'ad', 'v-older');
            """)
        older.close()
        for opening in ("first", "again"):
            with self.subTest(opening):
                store = Store(path)
                try:
                    if opening == "first":
                        store.record_engagement("g-neon-harbour", "u-demo", [
                            {"viewId": "v-older", "data": [ad_sample(5, "1.0"), ad_sample(5, "1.0")]}], [])
                    reports = dump.collect(store)["engagement_reports"]
                finally:
                    store.close()
                self.assertEqual([report["repeated_samples"] for report in reports], [0, 1])
                self.assertEqual([report["records"][0]["known_view"] for report in reports], [True, False])


class ManagementTest(ServiceTestCase):
    UPSERT_SURFACE = ("mutation UpsertAdSurface($input: UpsertAdSurfaceInput!) { UpsertAdSurface(input: $input) {"
                      " adSurfaceId adType resolutionIab interactivity targetingTags brand { brandId name } } }")
    UPSERT_PLACEMENT = ("mutation UpsertBrandedObjectPlacement($input: UpsertBrandedObjectPlacementInput!) {"
                        " UpsertBrandedObjectPlacement(input: $input) { brandedObjectPlacementId height length width"
                        " scale type verticesCount } }")
    DELETE_SURFACE = "mutation DeleteAdSurface($adSurfaceId: String!) { DeleteAdSurface(adSurfaceId: $adSurfaceId) }"
    CREATE_SPACE = ("mutation CreateGameSpace($input: CreateGameSpaceInput!) { CreateGameSpace(input: $input) {"
                    " gameId spaceId name } }")
    SEARCH_SPACES = ("query GameSpaceSearch($input: GameSpaceSearchInput!) { GameSpaceSearch(input: $input) {"
                     " items { gameId spaceId name } nextToken }}")
    DELETE_SPACE = "mutation DeleteGameSpace($spaceId: String!) { DeleteGameSpace(spaceId: $spaceId) }"
    SEARCH_CONTENT = ("query ContentSearch($input: ContentSearchInput!) { ContentSearch(input: $input){ items {"
                      " name taxonomyContentId } } }")
    SURFACE_IDS = "query GetGameDetails { Game { adSurfaces { items { adSurfaceId } } } }"

    def surface_ids(self):
        return [item["adSurfaceId"] for item in self.data(self.SURFACE_IDS)["Game"]["adSurfaces"]["items"]]

    def test_ad_surfaces_are_upserted_and_deleted(self):
        surface = {"adSurfaceId": "s-new", "adType": "banner", "resolutionIab": "728x90", "interactivity": "STATIC",
                   "emotionalTag": "REGULAR", "targetingTags": {"targetingTags": "neon"},
                   "brand": {"brandId": "b-new", "description": "", "name": "New Brand", "website": ""}}
        made = self.data(self.UPSERT_SURFACE, {"input": surface})["UpsertAdSurface"]
        self.assertEqual((made["adType"], made["targetingTags"], made["brand"]["name"]),
                         ("BANNER", ["neon"], "New Brand"))
        changed = self.data(self.UPSERT_SURFACE, {"input": surface | {"resolutionIab": "300x250"}})["UpsertAdSurface"]
        self.assertEqual(changed["resolutionIab"], "300x250")
        self.assertEqual(self.surface_ids().count("s-new"), 1)
        self.assertEqual(self.error_codes(self.UPSERT_SURFACE, {"input": surface | {"adType": ""}}),
                         ["BAD_USER_INPUT"])
        self.assertIs(self.data(self.DELETE_SURFACE, {"adSurfaceId": "s-new"})["DeleteAdSurface"], True)
        self.assertIs(self.data(self.DELETE_SURFACE, {"adSurfaceId": "s-new"})["DeleteAdSurface"], False)
        self.assertNotIn("s-new", self.surface_ids())

    def test_placements_keep_dimensions_only_for_models(self):
        cases = [("three_d", {"height": "120.0", "length": "80.5", "width": "0.25"}, (120.0, 80.5, 0.25)),
                 ("", {"resolutionIab": ""}, (0.0, 0.0, 0.0))]
        for kind, extra, dimensions in cases:
            with self.subTest(kind or "flat"):
                placement = {"brandedObjectPlacementId": f"bo-{kind or 'flat'}-new", "emotionalTag": "ENHANCED",
                             "scale": "1.0", "verticesCount": "-1", **({"type": kind} if kind else {}), **extra}
                made = self.data(self.UPSERT_PLACEMENT, {"input": placement})["UpsertBrandedObjectPlacement"]
                self.assertEqual((made["height"], made["length"], made["width"]), dimensions)
                self.assertEqual(made["verticesCount"], -1)

    def test_game_spaces_and_content_search(self):
        space = self.data(self.CREATE_SPACE, {"input": {"gameId": "g-neon-harbour", "name": "Pit Lane"}})[
            "CreateGameSpace"]
        self.assertEqual(self.error_codes(self.CREATE_SPACE, {"input": {"gameId": "g-other", "name": "X"}}),
                         ["FORBIDDEN"])
        for term, names in (("lane", ["Pit Lane"]), ("%", []), ("", ["Harbour street", "Pier", "Pit Lane"])):
            with self.subTest(term):
                found = self.data(self.SEARCH_SPACES, {"input": {"gameSpaceSearchTerm": term}})["GameSpaceSearch"]
                self.assertEqual([item["name"] for item in found["items"]], names)
        self.assertIs(self.data(self.DELETE_SPACE, {"spaceId": space["spaceId"]})["DeleteGameSpace"], True)
        content = self.data(self.SEARCH_CONTENT, {"input": {"contentSearchTerm": "racing"}})["ContentSearch"]
        self.assertEqual([item["taxonomyContentId"] for item in content["items"]], ["483"])
