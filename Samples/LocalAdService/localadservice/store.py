"""The service's SQLite store: the campaign data seeded from a JSON file, and what the game reports."""

import hashlib
import hmac
import json
import os
import secrets
import sqlite3
import threading
import uuid
from datetime import datetime, timedelta, timezone

SCHEMA = """
PRAGMA foreign_keys = ON;

CREATE TABLE IF NOT EXISTS games (
    game_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    genres TEXT NOT NULL DEFAULT '[]',
    players TEXT NOT NULL DEFAULT '0',
    image_file TEXT NOT NULL DEFAULT '',
    angle_view_enabled INTEGER NOT NULL,
    angle_view_threshold INTEGER NOT NULL,
    impressions_per_ad INTEGER NOT NULL,
    is_enabled INTEGER NOT NULL,
    screen_coverage_threshold INTEGER NOT NULL,
    snippet_interval_ms INTEGER NOT NULL,
    snippets_per_impression INTEGER NOT NULL,
    sync_interval_ms INTEGER NOT NULL,
    time_needed_for_impression_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS game_urls (
    game_id TEXT NOT NULL REFERENCES games, type TEXT NOT NULL, url TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS api_keys (
    api_key TEXT PRIMARY KEY,
    game_id TEXT NOT NULL REFERENCES games,
    public_key_pem TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS users (
    user_id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_salt BLOB NOT NULL,
    password_hash BLOB NOT NULL,
    first_name TEXT NOT NULL DEFAULT '',
    last_name TEXT NOT NULL DEFAULT '',
    image_file TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users,
    game_id TEXT NOT NULL REFERENCES games,
    valid_until TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS brands (
    brand_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    website TEXT NOT NULL DEFAULT '',
    image_file TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS game_brands (
    game_id TEXT NOT NULL REFERENCES games, brand_id TEXT NOT NULL REFERENCES brands,
    PRIMARY KEY (game_id, brand_id)
);
CREATE TABLE IF NOT EXISTS content_tags (
    taxonomy_content_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    extension TEXT NOT NULL DEFAULT '',
    tier1 TEXT NOT NULL DEFAULT '', tier2 TEXT NOT NULL DEFAULT '',
    tier3 TEXT NOT NULL DEFAULT '', tier4 TEXT NOT NULL DEFAULT '',
    updated_at TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS game_spaces (
    space_id TEXT PRIMARY KEY,
    game_id TEXT NOT NULL REFERENCES games,
    name TEXT NOT NULL,
    ad_surface_id TEXT NOT NULL DEFAULT '',
    branded_object_placement_id TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS ad_surfaces (
    ad_surface_id TEXT PRIMARY KEY COLLATE NOCASE,
    game_id TEXT NOT NULL REFERENCES games,
    ad_type TEXT NOT NULL,
    interactivity TEXT NOT NULL,
    emotional_tag TEXT NOT NULL,
    resolution_iab TEXT NOT NULL DEFAULT '',
    brand_id TEXT REFERENCES brands,
    targeting_tags TEXT NOT NULL DEFAULT '[]',
    content_tags TEXT NOT NULL DEFAULT '[]',
    excluded_content_tags TEXT NOT NULL DEFAULT '[]',
    spaces_ids TEXT NOT NULL DEFAULT '[]',
    max_width TEXT, max_height TEXT,
    created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS ads (
    ad_id TEXT PRIMARY KEY,
    ad_surface_id TEXT NOT NULL COLLATE NOCASE,
    ad_type TEXT NOT NULL,
    media_file TEXT NOT NULL DEFAULT '',
    html TEXT NOT NULL DEFAULT '',
    placeholder_file TEXT NOT NULL DEFAULT '',
    brand_id TEXT REFERENCES brands,
    position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS ad_offers (
    ad_offer_id TEXT PRIMARY KEY,
    ad_id TEXT NOT NULL REFERENCES ads,
    ad_campaign_id TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL, message TEXT NOT NULL,
    button_text TEXT NOT NULL, button_url TEXT NOT NULL,
    image_file TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS branded_object_placements (
    branded_object_placement_id TEXT PRIMARY KEY COLLATE NOCASE,
    game_id TEXT NOT NULL REFERENCES games,
    type TEXT NOT NULL DEFAULT '',
    animation TEXT NOT NULL DEFAULT '',
    color TEXT NOT NULL DEFAULT '',
    categories TEXT NOT NULL DEFAULT '[]',
    emotional_tag TEXT NOT NULL DEFAULT 'REGULAR',
    height REAL NOT NULL DEFAULT 0, length REAL NOT NULL DEFAULT 0, width REAL NOT NULL DEFAULT 0,
    scale REAL NOT NULL DEFAULT 1,
    vertices_count INTEGER NOT NULL DEFAULT 0,
    resolution_iab TEXT NOT NULL DEFAULT 'v300x250',
    texture_quality TEXT NOT NULL DEFAULT 'HIGH',
    theme TEXT NOT NULL DEFAULT 'REALISTIC',
    content_tags TEXT NOT NULL DEFAULT '[]',
    excluded_content_tags TEXT NOT NULL DEFAULT '[]',
    spaces_ids TEXT NOT NULL DEFAULT '[]',
    created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS branded_objects (
    branded_object_id TEXT PRIMARY KEY,
    branded_object_placement_id TEXT NOT NULL COLLATE NOCASE,
    model_file TEXT NOT NULL DEFAULT '',
    texture_file TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS rotation (
    kind TEXT NOT NULL, placement_id TEXT NOT NULL COLLATE NOCASE, next INTEGER NOT NULL,
    PRIMARY KEY (kind, placement_id)
);

CREATE TABLE IF NOT EXISTS requests (
    request_id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    method TEXT NOT NULL,
    path TEXT NOT NULL,
    operation TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL,
    fault TEXT NOT NULL DEFAULT '',
    outcome TEXT NOT NULL DEFAULT '',
    milliseconds INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS logins (
    login_id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    game_id TEXT NOT NULL,
    user_id TEXT,
    login_name TEXT NOT NULL,
    succeeded INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS serves (
    view_id TEXT PRIMARY KEY,
    at TEXT NOT NULL,
    operation TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('ad', 'branded_object')),
    placement_id TEXT NOT NULL,
    item_id TEXT NOT NULL,
    ad_type TEXT NOT NULL DEFAULT '',
    shown TEXT NOT NULL,
    user_id TEXT,
    email TEXT NOT NULL DEFAULT '',
    username TEXT NOT NULL DEFAULT '',
    brand_id TEXT NOT NULL DEFAULT '',
    signals TEXT
);
CREATE TABLE IF NOT EXISTS ad_views (
    ad_view_id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    view_id TEXT NOT NULL REFERENCES serves,
    viewed_duration_in_seconds REAL NOT NULL,
    impression_recorded INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS offer_claims (
    claim_id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    ad_offer_id TEXT NOT NULL REFERENCES ad_offers,
    user_id TEXT NOT NULL REFERENCES users,
    UNIQUE (ad_offer_id, user_id)
);
CREATE TABLE IF NOT EXISTS engagement_reports (
    report_id INTEGER PRIMARY KEY,
    at TEXT NOT NULL,
    game_id TEXT NOT NULL,
    user_id TEXT,
    signature_valid INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS engagement_records (
    record_id INTEGER PRIMARY KEY,
    report_id INTEGER NOT NULL REFERENCES engagement_reports,
    position INTEGER NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('ad', 'branded_object')),
    view_id TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS engagement_sample_keys (
    view_id TEXT NOT NULL COLLATE NOCASE,
    time_in_milliseconds INTEGER NOT NULL,
    PRIMARY KEY (view_id, time_in_milliseconds)
);
CREATE TABLE IF NOT EXISTS engagement_samples (
    sample_id INTEGER PRIMARY KEY,
    record_id INTEGER NOT NULL REFERENCES engagement_records,
    position INTEGER NOT NULL,
    angle_view TEXT,
    screen_coverage_percentage TEXT NOT NULL,
    time_in_milliseconds INTEGER NOT NULL
);
"""

CONFIG_FIELDS = (
    ("angleViewEnabled", "angle_view_enabled", bool),
    ("angleViewThreshold", "angle_view_threshold", int),
    ("impressionsPerAd", "impressions_per_ad", int),
    ("isEnabled", "is_enabled", bool),
    ("screenCoverageThreshold", "screen_coverage_threshold", int),
    ("snippetIntervalMs", "snippet_interval_ms", int),
    ("snippetsPerImpression", "snippets_per_impression", int),
    ("syncIntervalMs", "sync_interval_ms", int),
    ("timeNeededForImpressionMs", "time_needed_for_impression_ms", int),
)

# Columns added after stores were first made; a store without one gains it on opening, its rows taking the default.
ADDED_COLUMNS = (
    # Records stored before views were checked count as served, as nothing said otherwise.
    ("engagement_records", "served_view", "INTEGER NOT NULL DEFAULT 1"),
    # Samples a report repeated, ignored; reports stored before they were counted count none.
    ("engagement_reports", "repeated_samples", "INTEGER NOT NULL DEFAULT 0"),
)

SESSION_HOURS = 24


class StoreError(Exception):
    """A request the store refuses; code is the GraphQL error code."""

    def __init__(self, message, code):
        super().__init__(message)
        self.code = code


def now_text():
    return datetime.now(timezone.utc).isoformat(timespec="milliseconds").replace("+00:00", "Z")


def hash_password(password, salt):
    return hashlib.scrypt(password.encode("utf-8"), salt=salt, n=2**14, r=8, p=1, dklen=32)


def token_hash(token):
    return hashlib.sha256(token.encode("utf-8")).hexdigest()


def escape_like(text):
    return text.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_")


def _make_owner_only(path):
    """The store holds password hashes and token digests: owner-only from its creation (SQLite gives its journal
    files the database's mode), and made so when an older one is not."""
    try:
        os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600))
    except FileExistsError:
        os.chmod(path, 0o600)


class Store:
    """One SQLite database, shared by the server's threads under one lock."""

    def __init__(self, path):
        self.path = str(path)
        _make_owner_only(self.path)
        self.connection = sqlite3.connect(self.path, check_same_thread=False, isolation_level=None)
        self.connection.row_factory = sqlite3.Row
        self.connection.execute("PRAGMA journal_mode = WAL")
        self.connection.executescript(SCHEMA)
        for table, column, definition in ADDED_COLUMNS:
            columns = {row["name"] for row in self.connection.execute(f"PRAGMA table_info({table})")}
            if column not in columns:
                self.connection.execute(f"ALTER TABLE {table} ADD COLUMN {column} {definition}")
        self.lock = threading.RLock()

    def close(self):
        with self.lock:
            self.connection.close()

    def transaction(self):
        return _Transaction(self)

    def query(self, sql, parameters=()):
        with self.lock:
            return self.connection.execute(sql, parameters).fetchall()

    def query_one(self, sql, parameters=()):
        with self.lock:
            return self.connection.execute(sql, parameters).fetchone()

    def is_seeded(self):
        return self.query_one("SELECT COUNT(*) FROM games")[0] > 0

    # Seeding

    def seed(self, campaign, public_keys):
        """Loads the campaign data; public_keys maps each API key to its PEM text."""
        stamp = now_text()
        with self.transaction() as db:
            game = campaign["game"]
            config = game["advertisementConfig"]
            db.execute(
                "INSERT INTO games VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                (
                    game["gameId"],
                    game["name"],
                    game.get("description", ""),
                    json.dumps(game.get("genres", [])),
                    str(game.get("players", "0")),
                    game.get("image", ""),
                    *(kind(config[name]) for name, _, kind in CONFIG_FIELDS),
                ),
            )
            game_id = game["gameId"]
            for link in game.get("urls", []):
                db.execute("INSERT INTO game_urls VALUES (?, ?, ?)", (game_id, link["type"], link["url"]))
            for api_key, pem in public_keys.items():
                db.execute("INSERT INTO api_keys VALUES (?, ?, ?)", (api_key, game_id, pem))
            for user in campaign.get("users", []):
                salt = secrets.token_bytes(16)
                db.execute(
                    "INSERT INTO users VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    (
                        user["userId"],
                        user["email"],
                        user["username"],
                        salt,
                        hash_password(user["password"], salt),
                        user.get("firstName", ""),
                        user.get("lastName", ""),
                        user.get("image", ""),
                    ),
                )
            for brand in campaign.get("brands", []):
                db.execute(
                    "INSERT INTO brands VALUES (?, ?, ?, ?, ?)",
                    (brand["brandId"], brand["name"], brand.get("description", ""), brand.get("website", ""),
                     brand.get("image", "")),
                )
                db.execute("INSERT INTO game_brands VALUES (?, ?)", (game_id, brand["brandId"]))
            for tag in campaign.get("contentTags", []):
                db.execute(
                    "INSERT INTO content_tags VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    (tag["taxonomyContentId"], tag["name"], tag.get("extension", ""), tag.get("tier1", ""),
                     tag.get("tier2", ""), tag.get("tier3", ""), tag.get("tier4", ""), stamp),
                )
            for space in campaign.get("spaces", []):
                db.execute(
                    "INSERT INTO game_spaces VALUES (?, ?, ?, ?, ?)",
                    (space["spaceId"], game_id, space["name"], space.get("adSurfaceId", ""),
                     space.get("brandedObjectPlacementId", "")),
                )
            for surface in campaign.get("adSurfaces", []):
                db.execute(
                    "INSERT INTO ad_surfaces VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    (
                        surface["adSurfaceId"], game_id, surface.get("adType", "BANNER"),
                        surface.get("interactivity", "STATIC"), surface.get("emotionalTag", "REGULAR"),
                        surface.get("resolutionIab", ""), surface.get("brandId"),
                        json.dumps(surface.get("targetingTags", [])), json.dumps(surface.get("contentTags", [])),
                        json.dumps(surface.get("excludedContentTags", [])), json.dumps(surface.get("spacesIds", [])),
                        surface.get("maxWidth"), surface.get("maxHeight"), stamp, stamp,
                    ),
                )
            for position, ad in enumerate(campaign.get("ads", [])):
                db.execute(
                    "INSERT INTO ads VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    (ad["adId"], ad["adSurfaceId"], ad.get("adType", "BANNER"), ad.get("media", ""),
                     ad.get("html", ""), ad.get("placeholder", ""), ad.get("brandId"), position),
                )
                for offer in ad.get("offers", []):
                    db.execute(
                        "INSERT INTO ad_offers VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        (offer["adOfferId"], ad["adId"], offer.get("adCampaignId", ""), offer["title"],
                         offer["message"], offer["buttonText"], offer["buttonUrl"], offer.get("image", ""), stamp,
                         stamp),
                    )
            for placement in campaign.get("brandedObjectPlacements", []):
                db.execute(
                    "INSERT INTO branded_object_placements VALUES"
                    " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    (
                        placement["brandedObjectPlacementId"], game_id, placement.get("type", ""),
                        placement.get("animation", ""), placement.get("color", ""),
                        json.dumps(placement.get("categories", [])), placement.get("emotionalTag", "REGULAR"),
                        float(placement.get("height", 0)), float(placement.get("length", 0)),
                        float(placement.get("width", 0)), float(placement.get("scale", 1)),
                        int(placement.get("verticesCount", 0)), placement.get("resolutionIab", "v300x250"),
                        placement.get("textureQuality", "HIGH"), placement.get("theme", "REALISTIC"),
                        json.dumps(placement.get("contentTags", [])),
                        json.dumps(placement.get("excludedContentTags", [])),
                        json.dumps(placement.get("spacesIds", [])), stamp, stamp,
                    ),
                )
            for position, item in enumerate(campaign.get("brandedObjects", [])):
                db.execute(
                    "INSERT INTO branded_objects VALUES (?, ?, ?, ?, ?)",
                    (item["brandedObjectId"], item["brandedObjectPlacementId"], item.get("model", ""),
                     item.get("texture", ""), position),
                )

    # Requests and sessions

    def public_key_for(self, api_key):
        return self.query_one("SELECT game_id, public_key_pem FROM api_keys WHERE api_key = ?", (api_key,))

    def session_user(self, login_token, game_id):
        """The user id of a live login token for the game, or None."""
        row = self.query_one(
            "SELECT user_id, valid_until FROM sessions WHERE token_hash = ? AND game_id = ?",
            (token_hash(login_token), game_id),
        )
        if row is None or row["valid_until"] <= now_text():
            return None
        return row["user_id"]

    def log_request(self, method, path, operation, status, fault, outcome, milliseconds):
        with self.lock:
            self.connection.execute(
                "INSERT INTO requests (at, method, path, operation, status, fault, outcome, milliseconds)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                (now_text(), method, path, operation, status, fault, outcome, milliseconds),
            )

    def login(self, game_id, email, username, password):
        login_name = email or username or ""
        with self.transaction() as db:
            user = None
            if email:
                user = db.execute("SELECT * FROM users WHERE email = ?", (email,)).fetchone()
            elif username:
                user = db.execute("SELECT * FROM users WHERE username = ?", (username,)).fetchone()
            if user is not None and username and email and user["username"].lower() != username.lower():
                user = None
            salt = user["password_salt"] if user is not None else secrets.token_bytes(16)
            expected = user["password_hash"] if user is not None else b""
            matches = hmac.compare_digest(hash_password(password, salt), expected) and user is not None
            db.execute(
                "INSERT INTO logins (at, game_id, user_id, login_name, succeeded) VALUES (?, ?, ?, ?, ?)",
                (now_text(), game_id, user["user_id"] if matches else None, login_name, int(matches)),
            )
            if not matches:
                return None
            token = secrets.token_urlsafe(32)
            valid_until = (datetime.now(timezone.utc) + timedelta(hours=SESSION_HOURS)).isoformat(
                timespec="milliseconds").replace("+00:00", "Z")
            db.execute(
                "INSERT INTO sessions VALUES (?, ?, ?, ?)", (token_hash(token), user["user_id"], game_id, valid_until)
            )
            return {"userId": user["user_id"], "jwt": token, "validUntil": valid_until}

    # Serving

    def _next_items(self, db, kind, placement_id, rows, count):
        """count items of rows in turn, carrying on where the last serve for this placement stopped."""
        if not rows or count <= 0:
            return []
        found = db.execute(
            "SELECT next FROM rotation WHERE kind = ? AND placement_id = ?", (kind, placement_id)
        ).fetchone()
        start = found["next"] if found else 0
        chosen = [rows[(start + offset) % len(rows)] for offset in range(count)]
        db.execute(
            "INSERT INTO rotation VALUES (?, ?, ?) ON CONFLICT (kind, placement_id) DO UPDATE SET next = excluded.next",
            (kind, placement_id, (start + count) % len(rows)),
        )
        return chosen

    def serve_ads(self, operation, game_id, surface_id, count, who, brand_id="", signals=None):
        """Serves up to count ads for one surface; None when the game has no such surface."""
        with self.transaction() as db:
            surface = db.execute(
                "SELECT ad_surface_id FROM ad_surfaces WHERE ad_surface_id = ? AND game_id = ?", (surface_id, game_id)
            ).fetchone()
            if surface is None:
                return None
            sql = "SELECT * FROM ads WHERE ad_surface_id = ?"
            parameters = [surface["ad_surface_id"]]
            if brand_id:
                sql += " AND brand_id = ?"
                parameters.append(brand_id)
            rows = db.execute(sql + " ORDER BY position", parameters).fetchall()
            served = []
            for ad in self._next_items(db, "ad", surface["ad_surface_id"], rows, min(count, len(rows))):
                view_id = "v-" + str(uuid.uuid4())
                has_offer = db.execute("SELECT 1 FROM ad_offers WHERE ad_id = ?", (ad["ad_id"],)).fetchone()
                shown = ad["media_file"] or "html"
                db.execute(
                    "INSERT INTO serves VALUES (?, ?, ?, 'ad', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    (view_id, now_text(), operation, surface["ad_surface_id"], ad["ad_id"], ad["ad_type"], shown,
                     who.user_id, who.email, who.username, brand_id,
                     json.dumps(signals) if signals is not None else None),
                )
                served.append({**dict(ad), "view_id": view_id, "has_offer": has_offer is not None})
            return surface["ad_surface_id"], served

    def serve_branded_objects(self, operation, game_id, placement_id, count, who, brand_id=""):
        with self.transaction() as db:
            placement = db.execute(
                "SELECT branded_object_placement_id FROM branded_object_placements"
                " WHERE branded_object_placement_id = ? AND game_id = ?",
                (placement_id, game_id),
            ).fetchone()
            if placement is None:
                return None
            placement_id = placement["branded_object_placement_id"]
            rows = db.execute(
                "SELECT * FROM branded_objects WHERE branded_object_placement_id = ? ORDER BY position",
                (placement_id,),
            ).fetchall()
            served = []
            for item in self._next_items(db, "branded_object", placement_id, rows, min(count, len(rows))):
                view_id = "v-" + str(uuid.uuid4())
                db.execute(
                    "INSERT INTO serves VALUES (?, ?, ?, 'branded_object', ?, ?, '', ?, ?, ?, ?, ?, NULL)",
                    (view_id, now_text(), operation, placement_id, item["branded_object_id"],
                     item["model_file"] or item["texture_file"], who.user_id, who.email, who.username, brand_id),
                )
                served.append({**dict(item), "view_id": view_id})
            return placement_id, served

    # Offers and views

    def claim_offer(self, ad_offer_id, user_id):
        """True for a first claim, False when the user claimed the offer before."""
        with self.transaction() as db:
            if db.execute("SELECT 1 FROM ad_offers WHERE ad_offer_id = ?", (ad_offer_id,)).fetchone() is None:
                raise StoreError(f"Ad offer not found: {ad_offer_id}", "NOT_FOUND")
            cursor = db.execute(
                "INSERT INTO offer_claims (at, ad_offer_id, user_id) VALUES (?, ?, ?)"
                " ON CONFLICT (ad_offer_id, user_id) DO NOTHING",
                (now_text(), ad_offer_id, user_id),
            )
            return cursor.rowcount == 1

    def add_ad_view(self, game_id, view_id, seconds):
        with self.transaction() as db:
            serve = db.execute(
                "SELECT s.view_id FROM serves s JOIN ads a ON a.ad_id = s.item_id"
                " JOIN ad_surfaces f ON f.ad_surface_id = a.ad_surface_id"
                " WHERE s.view_id = ? AND s.kind = 'ad' AND f.game_id = ?",
                (view_id, game_id),
            ).fetchone()
            if serve is None:
                raise StoreError(f"View not found: {view_id}", "NOT_FOUND")
            needed = db.execute(
                "SELECT time_needed_for_impression_ms FROM games WHERE game_id = ?", (game_id,)
            ).fetchone()[0]
            recorded = seconds * 1000.0 >= needed
            db.execute(
                "INSERT INTO ad_views (at, view_id, viewed_duration_in_seconds, impression_recorded)"
                " VALUES (?, ?, ?, ?)",
                (now_text(), view_id, seconds, int(recorded)),
            )
            count = db.execute("SELECT COUNT(*) FROM ad_views WHERE view_id = ?", (view_id,)).fetchone()[0]
            return {"viewId": view_id, "viewCount": count, "viewedDurationInSeconds": seconds,
                    "impressionRecorded": recorded}

    def record_engagement(self, game_id, user_id, ad_records, branded_object_records):
        """Stores one engagement report with its records and samples, all or nothing; returns its id. A sample whose
        (view id, time) is stored already, by this report or an earlier one sent again after a lost answer, is not
        stored again but counted with the report, so that a game sending records twice shows. A record under a view
        this service never served is stored, flagged."""
        with self.transaction() as db:
            cursor = db.execute(
                "INSERT INTO engagement_reports (at, game_id, user_id, signature_valid) VALUES (?, ?, ?, 1)",
                (now_text(), game_id, user_id),
            )
            report_id = cursor.lastrowid
            position = 0
            repeated = 0
            for kind, records in (("ad", ad_records), ("branded_object", branded_object_records)):
                for record in records:
                    view_id = record["viewId"]
                    served = db.execute("SELECT 1 FROM serves WHERE view_id = ? COLLATE NOCASE AND kind = ?",
                                        (view_id, kind)).fetchone() is not None
                    record_id = db.execute(
                        "INSERT INTO engagement_records (report_id, position, kind, view_id, served_view)"
                        " VALUES (?, ?, ?, ?, ?)",
                        (report_id, position, kind, view_id, int(served)),
                    ).lastrowid
                    position += 1
                    stored = 0
                    for sample in record["data"]:
                        time_ms = sample["timeInMilliseconds"]
                        if db.execute("INSERT OR IGNORE INTO engagement_sample_keys (view_id, time_in_milliseconds)"
                                      " VALUES (?, ?)", (view_id, time_ms)).rowcount == 0:
                            repeated += 1
                            continue
                        db.execute(
                            "INSERT INTO engagement_samples (record_id, position, angle_view,"
                            " screen_coverage_percentage, time_in_milliseconds) VALUES (?, ?, ?, ?, ?)",
                            (record_id, stored, sample.get("angleView"), sample["screenCoveragePercentage"], time_ms),
                        )
                        stored += 1
            db.execute("UPDATE engagement_reports SET repeated_samples = ? WHERE report_id = ?", (repeated, report_id))
            return report_id


class _Transaction:
    def __init__(self, store):
        self.store = store

    def __enter__(self):
        self.store.lock.acquire()
        try:
            self.store.connection.execute("BEGIN IMMEDIATE")
        except BaseException:
            self.store.lock.release()
            raise
        return self.store.connection

    def __exit__(self, kind, value, traceback):
        try:
            self.store.connection.execute("COMMIT" if kind is None else "ROLLBACK")
        finally:
            self.store.lock.release()
        return False
