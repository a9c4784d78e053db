"""The executable schema: the SDL of schema.graphql, strict input scalars, and the resolvers."""

import json
import logging
import math
import uuid
from dataclasses import dataclass
from pathlib import Path

from graphql import GraphQLError, build_ast_schema, parse
from graphql.type import GraphQLBoolean, GraphQLFloat, GraphQLInt, GraphQLString

from .store import CONFIG_FIELDS, StoreError, escape_like, now_text

SDL_PATH = Path(__file__).with_name("schema.graphql")
MAX_ADS_PER_SURFACE = 7
MIN_INT, MAX_INT = -(2**31), 2**31 - 1

# Expected refusals are reported to the client; the executor need not print their tracebacks.
logging.getLogger("graphql.execution.executor").setLevel(logging.CRITICAL)
logging.getLogger("graphql.execution.utils").setLevel(logging.CRITICAL)


def _strict(scalar, accept, convert=lambda value: value):
    # graphql-core 2 coerces a number into a String variable and a numeric text into an Int; a real server refuses
    # both, and so do we. A None result makes the executor report the value as invalid.
    def parse_value(value):
        return convert(value) if accept(value) else None

    scalar.parse_value = parse_value


def _is_int32(value):
    whole = isinstance(value, int) and not isinstance(value, bool) or isinstance(value, float) and value.is_integer()
    return whole and MIN_INT <= value <= MAX_INT


_strict(GraphQLString, lambda value: isinstance(value, str))
_strict(GraphQLBoolean, lambda value: isinstance(value, bool))
_strict(GraphQLInt, _is_int32, int)
_strict(GraphQLFloat, lambda value: isinstance(value, (int, float)) and not isinstance(value, bool)
        and math.isfinite(value), float)


def error(message, code):
    return GraphQLError(message, extensions={"code": code})


@dataclass
class Who:
    user_id: str
    email: str = ""
    username: str = ""


@dataclass
class Context:
    """What one request's resolvers may use."""

    store: object
    game_id: str
    user_id: str
    base_url: str

    def media_url(self, file_name):
        return f"{self.base_url}/media/{file_name}" if file_name else ""

    def require_user(self):
        if not self.user_id:
            raise error("Unauthorized: this operation needs a logged-in user", "UNAUTHENTICATED")
        return self.user_id


def _guard(resolve):
    def wrapper(root, info, **args):
        try:
            return resolve(info.context, **args)
        except StoreError as refused:
            raise error(str(refused), refused.code) from refused

    return wrapper


# Shapes of answers


def _file(context, file_name):
    if not file_name:
        return None
    extension = file_name.rpartition(".")[2]
    return {"fileId": file_name, "name": file_name, "url": context.media_url(file_name), "extension": extension}


def _served_ad(context, ad):
    return {
        "adId": ad["ad_id"],
        "adSurfaceId": ad["ad_surface_id"],
        "adType": ad["ad_type"],
        "placeholderUrl": context.media_url(ad["placeholder_file"]),
        "url": context.media_url(ad["media_file"]),
        "viewId": ad["view_id"],
        "html": ad["html"],
        "hasOffer": ad["has_offer"],
    }


def _served_object(context, placement_id, item):
    return {
        "viewId": item["view_id"],
        "modelUrl": context.media_url(item["model_file"]),
        "textureUrl": context.media_url(item["texture_file"]),
        "brandedObjectId": item["branded_object_id"],
        "brandedObjectPlacementId": placement_id,
    }


def _brand(context, row):
    if row is None:
        return None
    return {"brandId": row["brand_id"], "name": row["name"], "description": row["description"],
            "website": row["website"], "image": _file(context, row["image_file"])}


def _content(row):
    return {"taxonomyContentId": row["taxonomy_content_id"], "name": row["name"], "extension": row["extension"],
            "tier1": row["tier1"], "tier2": row["tier2"], "tier3": row["tier3"], "tier4": row["tier4"],
            "updatedAt": row["updated_at"]}


def _contents(store, ids_json):
    ids = json.loads(ids_json)
    if not ids:
        return []
    rows = store.query(
        f"SELECT * FROM content_tags WHERE taxonomy_content_id IN ({','.join('?' * len(ids))})", ids
    )
    by_id = {row["taxonomy_content_id"]: row for row in rows}
    return [_content(by_id[tag]) for tag in ids if tag in by_id]


def _spaces(store, game_id, ids_json, column, owner_id):
    ids = json.loads(ids_json)
    rows = store.query(
        f"SELECT * FROM game_spaces WHERE game_id = ? AND ({column} = ? COLLATE NOCASE"
        f" OR space_id IN ({','.join('?' * len(ids)) or 'NULL'}))",
        [game_id, owner_id, *ids],
    )
    return [_space(row) for row in rows]


def _space(row):
    return {"gameId": row["game_id"], "spaceId": row["space_id"], "name": row["name"]}


def _page(items):
    return {"items": items, "limit": len(items), "nextToken": None}


def _ad_surface(context, row):
    store = context.store
    brand = store.query_one("SELECT * FROM brands WHERE brand_id = ?", (row["brand_id"],)) if row["brand_id"] else None
    return {
        "adSurfaceId": row["ad_surface_id"],
        "adType": row["ad_type"],
        "interactivity": row["interactivity"],
        "emotionalTag": row["emotional_tag"],
        "resolutionIab": row["resolution_iab"],
        "brand": _brand(context, brand),
        "targetingTags": json.loads(row["targeting_tags"]),
        "contentTags": _contents(store, row["content_tags"]),
        "excludedContentTags": _contents(store, row["excluded_content_tags"]),
        "spaces": _spaces(store, row["game_id"], row["spaces_ids"], "ad_surface_id", row["ad_surface_id"]),
        "maxWidth": row["max_width"],
        "maxHeight": row["max_height"],
        "createdAt": row["created_at"],
        "updatedAt": row["updated_at"],
    }


def _placement(context, row):
    store = context.store
    return {
        "animation": row["animation"],
        "brandedObjectPlacementId": row["branded_object_placement_id"],
        "categories": json.loads(row["categories"]),
        "color": row["color"],
        "contentTags": _contents(store, row["content_tags"]),
        "excludedContentTags": _contents(store, row["excluded_content_tags"]),
        "spaces": _spaces(store, row["game_id"], row["spaces_ids"], "branded_object_placement_id",
                          row["branded_object_placement_id"]),
        "createdAt": row["created_at"],
        "updatedAt": row["updated_at"],
        "emotionalTag": row["emotional_tag"],
        "gameId": row["game_id"],
        "height": row["height"],
        "length": row["length"],
        "width": row["width"],
        "orgId": "",
        "scale": row["scale"],
        "textureQuality": row["texture_quality"],
        "theme": row["theme"],
        "type": row["type"],
        "verticesCount": row["vertices_count"],
        "resolutionIab": row["resolution_iab"],
    }


def _placements(context):
    rows = context.store.query(
        "SELECT * FROM branded_object_placements WHERE game_id = ? ORDER BY rowid", (context.game_id,)
    )
    return _page([_placement(context, row) for row in rows])


def _user(context, row):
    return {
        "userId": row["user_id"],
        "email": row["email"],
        "data": {"firstName": row["first_name"], "lastName": row["last_name"]},
        "externalAccounts": {"discordId": None, "steamId": None, "twitterId": None},
        "image": _file(context, row["image_file"]),
        "stats": {"assets": "0", "games": "1", "value": "0"},
    }


# Serving


def serve_ad(context, adSurfaceId, signals=None):
    found = context.store.serve_ads("ServeAd", context.game_id, adSurfaceId, 1, Who(context.user_id), "",
                                    signals)
    if found is None:
        raise error(f"Ad surface not found: {adSurfaceId}", "NOT_FOUND")
    _, ads = found
    if not ads:
        raise error(f"No ad to serve for ad surface {adSurfaceId}", "NOT_FOUND")
    return _served_ad(context, ads[0])


def batch_serve_ad(context, batchServeAdInput, email="", username="", brandId="", signals=None):
    answer = []
    who = Who(context.user_id, email or "", username or "")
    for entry in batchServeAdInput:
        count = max(0, min(entry["numberOfAds"], MAX_ADS_PER_SURFACE))
        found = context.store.serve_ads("BatchServeAd", context.game_id, entry["adSurfaceId"], count, who,
                                        brandId or "", signals)
        surface_id, ads = found if found is not None else (entry["adSurfaceId"], [])
        answer.append({"adSurfaceId": surface_id, "ads": [_served_ad(context, ad) for ad in ads]})
    return answer


def serve_branded_object(context, brandedObjectPlacementId, email="", username=""):
    who = Who(context.user_id, email or "", username or "")
    found = context.store.serve_branded_objects("ServeBrandedObject", context.game_id, brandedObjectPlacementId, 1,
                                                who)
    if found is None:
        raise error(f"Branded object placement not found: {brandedObjectPlacementId}", "NOT_FOUND")
    placement_id, items = found
    if not items:
        raise error(f"No branded object to serve for placement {brandedObjectPlacementId}", "NOT_FOUND")
    return _served_object(context, placement_id, items[0])


def batch_serve_branded_object(context, batchServeBrandedObjectInput, email="", username="", brandId=""):
    answer = []
    who = Who(context.user_id, email or "", username or "")
    for entry in batchServeBrandedObjectInput:
        count = max(0, min(entry["numberOfBrandedObjects"], MAX_ADS_PER_SURFACE))
        found = context.store.serve_branded_objects("BatchServeBrandedObject", context.game_id,
                                                    entry["brandedObjectPlacementId"], count, who, brandId or "")
        placement_id, items = found if found is not None else (entry["brandedObjectPlacementId"], [])
        answer.append({"brandedObjectPlacementId": placement_id,
                       "brandedObjects": [_served_object(context, placement_id, item) for item in items]})
    return answer


# Game data


def game(context):
    store = context.store
    row = store.query_one("SELECT * FROM games WHERE game_id = ?", (context.game_id,))
    brands = store.query(
        "SELECT b.* FROM brands b JOIN game_brands g ON g.brand_id = b.brand_id WHERE g.game_id = ? ORDER BY b.rowid",
        (context.game_id,),
    )
    surfaces = store.query("SELECT * FROM ad_surfaces WHERE game_id = ? ORDER BY rowid", (context.game_id,))
    spaces = store.query("SELECT * FROM game_spaces WHERE game_id = ? ORDER BY rowid", (context.game_id,))
    links = store.query("SELECT * FROM game_urls WHERE game_id = ? ORDER BY rowid", (context.game_id,))
    return {
        "gameId": row["game_id"],
        "name": row["name"],
        "description": row["description"],
        "data": {"description": row["description"]},
        "genres": json.loads(row["genres"]),
        "image": _file(context, row["image_file"]),
        "brands": _page([_brand(context, brand) for brand in brands]),
        "stats": {"players": row["players"]},
        "urls": [{"type": link["type"], "url": link["url"]} for link in links],
        "spaces": [_space(space) for space in spaces],
        "adSurfaces": _page([_ad_surface(context, surface) for surface in surfaces]),
        "brandedObjectPlacements": _placements(context),
        "gameAdvertisementConfig": {name: kind(row[column]) for name, column, kind in CONFIG_FIELDS},
        "contentTags": [_content(tag) for tag in store.query("SELECT * FROM content_tags ORDER BY rowid")],
    }


def branded_object_placements(context, input=None):
    if input and input.get("gameId") and input["gameId"] != context.game_id:
        return _page([])
    return _placements(context)


def ad_offers(context, input=None):
    sql = (
        "SELECT o.*, b.brand_id, b.name, b.description, b.website, b.image_file AS brand_image FROM ad_offers o"
        " JOIN ads a ON a.ad_id = o.ad_id JOIN ad_surfaces s ON s.ad_surface_id = a.ad_surface_id"
        " LEFT JOIN brands b ON b.brand_id = a.brand_id WHERE s.game_id = ?"
    )
    parameters = [context.game_id]
    for member, column in (("adId", "o.ad_id"), ("adOfferId", "o.ad_offer_id"), ("adCampaignId", "o.ad_campaign_id")):
        if input and input.get(member):
            sql += f" AND {column} = ?"
            parameters.append(input[member])
    items = []
    for row in context.store.query(sql + " ORDER BY o.rowid", parameters):
        brand = None
        if row["brand_id"]:
            brand = {"brandId": row["brand_id"], "name": row["name"], "description": row["description"],
                     "website": row["website"], "image": _file(context, row["brand_image"])}
        items.append({
            "adId": row["ad_id"], "adOfferId": row["ad_offer_id"], "adOfferImage": _file(context, row["image_file"]),
            "brand": brand, "buttonText": row["button_text"], "buttonUrl": row["button_url"],
            "createdAt": row["created_at"], "message": row["message"], "title": row["title"],
            "updatedAt": row["updated_at"],
        })
    return _page(items)


def claim_ad_offer(context, input):
    return context.store.claim_offer(input["adOfferId"], context.require_user())


def add_ad_view(context, input):
    try:
        seconds = float(input["viewedDurationInSeconds"])
    except ValueError:
        seconds = math.nan
    if not math.isfinite(seconds) or seconds < 0:
        raise error("viewedDurationInSeconds must be a non-negative decimal number", "BAD_USER_INPUT")
    return context.store.add_ad_view(context.game_id, input["viewId"], seconds)


def _decimal(text, what, low, high):
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not math.isfinite(value) or not low <= value <= high:
        raise error(f"{what} must be a decimal number from {low} to {high}, not {text!r}", "BAD_USER_INPUT")


def batch_track_engagement(context, input):
    for kind in ("adEngagements", "brandedObjectEngagements"):
        for record in input[kind]:
            for sample in record["data"]:
                _decimal(sample["screenCoveragePercentage"], "screenCoveragePercentage", 0.0, 100.0)
                if "angleView" in sample:
                    _decimal(sample["angleView"], "angleView", 0.0, 180.0)
                if sample["timeInMilliseconds"] < 0:
                    raise error("timeInMilliseconds must not be negative", "BAD_USER_INPUT")
    context.store.record_engagement(context.game_id, context.user_id or None, input["adEngagements"],
                                    input["brandedObjectEngagements"])
    return True


# Management


def _require_known_tags(store, tags):
    ids = [tag["taxonomyContentId"] for tag in tags or []]
    for tag_id in ids:
        if store.query_one("SELECT 1 FROM content_tags WHERE taxonomy_content_id = ?", (tag_id,)) is None:
            raise error(f"Content tag not found: {tag_id}", "NOT_FOUND")
    return json.dumps(ids)


def upsert_ad_surface(context, input):
    store = context.store
    if input["adType"].upper() not in ("BANNER", "VIDEO"):
        raise error("adType must be BANNER or VIDEO", "BAD_USER_INPUT")
    surface_id = input.get("adSurfaceId") or str(uuid.uuid4())
    brand_id = None
    if input.get("brand"):
        brand = input["brand"]
        brand_id = brand["brandId"] or str(uuid.uuid4())
        with store.transaction() as db:
            db.execute(
                "INSERT INTO brands (brand_id, name, description, website) VALUES (?, ?, ?, ?)"
                " ON CONFLICT (brand_id) DO UPDATE SET name = excluded.name, description = excluded.description,"
                " website = excluded.website",
                (brand_id, brand["name"], brand["description"], brand["website"]),
            )
            db.execute("INSERT OR IGNORE INTO game_brands VALUES (?, ?)", (context.game_id, brand_id))
    targeting = input.get("targetingTags") or {}
    stamp = now_text()
    values = (
        surface_id, context.game_id, input["adType"].upper(), input["interactivity"], input["emotionalTag"],
        input.get("resolutionIab") or "", brand_id,
        json.dumps([targeting["targetingTags"]] if targeting.get("targetingTags") else []),
        _require_known_tags(store, input.get("contentTags")),
        _require_known_tags(store, input.get("excludedContentTags")),
        json.dumps(input.get("spacesIds") or []), input.get("maxWidth"), input.get("maxHeight"), stamp, stamp,
    )
    with store.transaction() as db:
        owner = db.execute("SELECT game_id FROM ad_surfaces WHERE ad_surface_id = ?", (surface_id,)).fetchone()
        if owner is not None and owner["game_id"] != context.game_id:
            raise StoreError(f"Ad surface belongs to another game: {surface_id}", "FORBIDDEN")
        db.execute(
            "INSERT INTO ad_surfaces VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (ad_surface_id)"
            " DO UPDATE SET ad_type = excluded.ad_type, interactivity = excluded.interactivity,"
            " emotional_tag = excluded.emotional_tag, resolution_iab = excluded.resolution_iab,"
            " brand_id = excluded.brand_id, targeting_tags = excluded.targeting_tags,"
            " content_tags = excluded.content_tags, excluded_content_tags = excluded.excluded_content_tags,"
            " spaces_ids = excluded.spaces_ids, max_width = excluded.max_width, max_height = excluded.max_height,"
            " updated_at = excluded.updated_at",
            values,
        )
    row = store.query_one("SELECT * FROM ad_surfaces WHERE ad_surface_id = ?", (surface_id,))
    return _ad_surface(context, row)


def _number(text, what):
    try:
        value = float(text)
    except (TypeError, ValueError):
        value = math.nan
    if not math.isfinite(value):
        raise error(f"{what} must be a decimal number, not {text!r}", "BAD_USER_INPUT")
    return value


def upsert_branded_object_placement(context, input):
    store = context.store
    placement_id = input.get("brandedObjectPlacementId") or str(uuid.uuid4())
    if input.get("gameId") and input["gameId"] != context.game_id:
        raise error("gameId is not the game of this API key", "FORBIDDEN")
    three_d = (input.get("type") or "").upper() == "THREE_D"
    dimensions = [_number(input.get(name) or "0", name) if three_d else 0.0 for name in ("height", "length", "width")]
    try:
        vertices = int(input["verticesCount"])
    except ValueError:
        raise error("verticesCount must be a whole number", "BAD_USER_INPUT") from None
    resolution = input.get("resolutionIab") or "v300x250"
    if not resolution.startswith("v"):
        resolution = "v" + resolution
    stamp = now_text()
    with store.transaction() as db:
        owner = db.execute(
            "SELECT game_id FROM branded_object_placements WHERE branded_object_placement_id = ?", (placement_id,)
        ).fetchone()
        if owner is not None and owner["game_id"] != context.game_id:
            raise StoreError(f"Placement belongs to another game: {placement_id}", "FORBIDDEN")
        db.execute(
            "INSERT INTO branded_object_placements (branded_object_placement_id, game_id, type, animation, color,"
            " emotional_tag, height, length, width, scale, vertices_count, resolution_iab, content_tags,"
            " excluded_content_tags, spaces_ids, created_at, updated_at)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (branded_object_placement_id)"
            " DO UPDATE SET type = excluded.type, animation = excluded.animation, color = excluded.color,"
            " emotional_tag = excluded.emotional_tag, height = excluded.height, length = excluded.length,"
            " width = excluded.width, scale = excluded.scale, vertices_count = excluded.vertices_count,"
            " resolution_iab = excluded.resolution_iab, content_tags = excluded.content_tags,"
            " excluded_content_tags = excluded.excluded_content_tags, spaces_ids = excluded.spaces_ids,"
            " updated_at = excluded.updated_at",
            (placement_id, context.game_id, input.get("type") or "", input.get("animation") or "",
             input.get("color") or "", input["emotionalTag"], *dimensions, _number(input["scale"], "scale"),
             vertices, resolution, _require_known_tags(store, input.get("contentTags")),
             _require_known_tags(store, input.get("excludedContentTags")), json.dumps(input.get("spacesIds") or []),
             stamp, stamp),
        )
    row = store.query_one(
        "SELECT * FROM branded_object_placements WHERE branded_object_placement_id = ?", (placement_id,)
    )
    return _placement(context, row)


def _delete(context, table, column, key, before=()):
    """Deletes the game's row of table whose column is key, after the statements of before, in one transaction."""
    with context.store.transaction() as db:
        for statement in before:
            db.execute(statement, (key, context.game_id))
        cursor = db.execute(f"DELETE FROM {table} WHERE {column} = ? AND game_id = ?", (key, context.game_id))
        return cursor.rowcount > 0


def delete_ad_surface(context, adSurfaceId):
    # Offers that someone claimed stay, so that the claims keep their offer.
    return _delete(context, "ad_surfaces", "ad_surface_id", adSurfaceId, before=(
        "DELETE FROM ad_offers WHERE ad_id IN (SELECT a.ad_id FROM ads a JOIN ad_surfaces s"
        " ON s.ad_surface_id = a.ad_surface_id WHERE s.ad_surface_id = ? AND s.game_id = ?)"
        " AND ad_offer_id NOT IN (SELECT ad_offer_id FROM offer_claims)",
    ))


def delete_branded_object_placement(context, brandedObjectPlacementId):
    return _delete(context, "branded_object_placements", "branded_object_placement_id", brandedObjectPlacementId)


def create_game_space(context, input):
    if input["gameId"] != context.game_id:
        raise error("gameId is not the game of this API key", "FORBIDDEN")
    if not input["name"]:
        raise error("A game space needs a name", "BAD_USER_INPUT")
    space_id = "sp-" + str(uuid.uuid4())
    with context.store.transaction() as db:
        db.execute(
            "INSERT INTO game_spaces VALUES (?, ?, ?, ?, ?)",
            (space_id, context.game_id, input["name"], input.get("adSurfaceId") or "",
             input.get("brandedObjectPlacementId") or ""),
        )
    return {"gameId": context.game_id, "spaceId": space_id, "name": input["name"]}


def delete_game_space(context, spaceId):
    return _delete(context, "game_spaces", "space_id", spaceId)


def game_space_search(context, input):
    game_id = input.get("gameId") or context.game_id
    if game_id != context.game_id:
        return _page([])
    rows = context.store.query(
        "SELECT * FROM game_spaces WHERE game_id = ? AND name LIKE ? ESCAPE '\\' ORDER BY rowid",
        (game_id, "%" + escape_like(input["gameSpaceSearchTerm"]) + "%"),
    )
    return _page([_space(row) for row in rows])


def content_search(context, input):
    pattern = "%" + escape_like(input["contentSearchTerm"]) + "%"
    rows = context.store.query(
        "SELECT * FROM content_tags WHERE name LIKE ?1 ESCAPE '\\' OR tier1 LIKE ?1 ESCAPE '\\'"
        " OR tier2 LIKE ?1 ESCAPE '\\' ORDER BY rowid",
        (pattern,),
    )
    return _page([_content(row) for row in rows])


# Users


def login_user(context, input):
    email = input.get("email") or ""
    username = input.get("username") or ""
    if not email and not username:
        raise error("An e-mail address or a user name is needed", "BAD_USER_INPUT")
    token = context.store.login(context.game_id, email, username, input["password"])
    if token is None:
        raise error("Invalid e-mail address, user name or password", "UNAUTHENTICATED")
    return {"gameId": context.game_id, "jwt": token["jwt"], "scopes": ["jwt_get_token", "user_all"],
            "userId": token["userId"], "validUntil": token["validUntil"]}


def user(context):
    row = context.store.query_one("SELECT * FROM users WHERE user_id = ?", (context.require_user(),))
    return _user(context, row)


def user_search(context, input):
    context.require_user()
    pattern = "%" + escape_like(input["userSearchTerm"]) + "%"
    rows = context.store.query(
        "SELECT * FROM users WHERE username LIKE ?1 ESCAPE '\\' OR email LIKE ?1 ESCAPE '\\'"
        " OR first_name LIKE ?1 ESCAPE '\\' OR last_name LIKE ?1 ESCAPE '\\' ORDER BY rowid",
        (pattern,),
    )
    return _page([_user(context, row) for row in rows])


RESOLVERS = {
    "Query": {
        "ServeAd": serve_ad,
        "BatchServeAd": batch_serve_ad,
        "ServeBrandedObject": serve_branded_object,
        "BatchServeBrandedObject": batch_serve_branded_object,
        "Game": game,
        "BrandedObjectPlacements": branded_object_placements,
        "AdOffers": ad_offers,
        "GameSpaceSearch": game_space_search,
        "ContentSearch": content_search,
        "User": user,
        "UserSearch": user_search,
    },
    "Mutation": {
        "LoginUser": login_user,
        "ClaimAdOffer": claim_ad_offer,
        "AddAdView": add_ad_view,
        "BatchTrackEngagement": batch_track_engagement,
        "UpsertAdSurface": upsert_ad_surface,
        "UpsertBrandedObjectPlacement": upsert_branded_object_placement,
        "DeleteAdSurface": delete_ad_surface,
        "DeleteBrandedObjectPlacement": delete_branded_object_placement,
        "CreateGameSpace": create_game_space,
        "DeleteGameSpace": delete_game_space,
    },
}


def build_schema():
    schema = build_ast_schema(parse(SDL_PATH.read_text(encoding="utf-8")))
    for type_name, resolvers in RESOLVERS.items():
        fields = schema.get_type(type_name).fields
        for field_name, resolve in resolvers.items():
            fields[field_name].resolver = _guard(resolve)
        missing = set(fields) - set(resolvers)
        if missing:
            raise RuntimeError(f"{type_name} fields without a resolver: {sorted(missing)}")
    return schema
