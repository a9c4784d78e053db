"""Shared helpers of the local ad service's tests."""

import json
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

from cryptography.hazmat.primitives import serialization

SERVICE_DIR = Path(__file__).resolve().parent.parent
REPO_DIR = SERVICE_DIR.parent.parent
sys.path.insert(0, str(SERVICE_DIR))

from localadservice import cli, signature  # noqa: E402
from localadservice.schema import build_schema  # noqa: E402
from localadservice.server import GraphQLService  # noqa: E402

KEYS_DIR = REPO_DIR / "Tests" / "Fixtures" / "Keys"
PRIVATE_KEY = serialization.load_pem_private_key((KEYS_DIR / "TestSigningKey.pem").read_bytes(), password=None)
API_KEY = "test-api-key"
BASE_URL = "https://127.0.0.1:4443"
DEMO_PASSWORD = "neon-harbour-demo"


def _c_string_literals(text):
    """The concatenated value of the C string literals in text (\\r, \\n, \\t, \\", \\\\ escapes)."""
    escapes = {"r": "\r", "n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    pieces = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    return "".join(re.sub(r"\\(.)", lambda match: escapes[match.group(1)], piece) for piece in pieces)


def plugin_request_bodies():
    """{case name: body} of every request body that the plug-in's GameAPI and UserAPI tests expect on the wire."""
    bodies = {}
    game_source = (REPO_DIR / "Tests/VantoroSDK/GameAPI/GameAPIRequestTest.cpp").read_text(encoding="utf-8")
    for name, body in re.findall(r'\{"(\w+)",(?:(?!\{"\w+",).)*?"\w+",\s*R"\((.*?)\)"\}', game_source, re.S):
        bodies["GameAPI." + name] = body.replace("\n", "\r\n")
    user_source = (REPO_DIR / "Tests/VantoroSDK/UserAPI/UserAPITest.cpp").read_text(encoding="utf-8")
    macros = {
        name: _c_string_literals(value)
        for name, value in re.findall(r"#define (\w+)((?:[^\n]*\\\n)*[^\n]*)", user_source)
    }
    cases = user_source[user_source.index("RequestCases[] = {"):]
    cases = cases[: cases.index("\n};")]
    for name, rest in re.findall(r'\{"(\w+)", \w+, "\w+",\s*(.*?)\},?\n(?=\t\{|$)', cases + "\n", re.S):
        bodies["UserAPI." + name] = _c_string_literals(
            re.sub(r"\b([A-Z_]+_DOCUMENT)\b", lambda match: json.dumps(macros[match.group(1)]), rest)
        )
    return bodies


def signed(query, variables=None, operation_name=None, login_token="", key=PRIVATE_KEY, api_key=API_KEY):
    """(body text, Authorization header) of a request signed the way the plug-in signs."""
    members = {"query": query}
    if variables is not None:
        members["variables"] = variables
    if operation_name:
        members["operationName"] = operation_name
    body = json.dumps(members, indent="\t")
    variables_text = signature.scan_body(body)["variables"][1] if variables is not None else None
    header = signature.authorization_header(
        api_key, signature.sign(key, signature.query_input(query, variables_text)), login_token
    )
    return body, header


class ServiceTestCase(unittest.TestCase):
    """A fresh data folder seeded from the shipped campaign, with the test key pair as the game's signing key."""

    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="localadservice-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        campaign = json.loads((SERVICE_DIR / "campaign.json").read_text(encoding="utf-8"))
        campaign["game"]["apiKeys"] = [{"apiKey": API_KEY, "publicKeyFile": str(KEYS_DIR / "TestSigningKey.pub.pem")}]
        self.campaign_path = self.folder / "campaign.json"
        self.campaign_path.write_text(json.dumps(campaign), encoding="utf-8")
        self.store = cli.set_up(self.folder / "data", self.campaign_path)
        self.addCleanup(self.store.close)
        self.service = GraphQLService(self.store, build_schema())

    def call(self, query, variables=None, operation_name=None, login_token=""):
        """Sends a signed request straight to the GraphQL layer; returns (HTTP status, answer)."""
        body, header = signed(query, variables, operation_name, login_token)
        answer = self.service.answer(body, header, BASE_URL)
        return answer.status, answer.body

    def data(self, query, variables=None, login_token=""):
        status, body = self.call(query, variables, login_token=login_token)
        self.assertEqual(status, 200)
        self.assertNotIn("errors", body, body)
        return body["data"]

    def error_codes(self, query, variables=None, login_token=""):
        status, body = self.call(query, variables, login_token=login_token)
        self.assertEqual(status, 200)
        return [entry["extensions"]["code"] for entry in body.get("errors", [])]

    def login(self):
        query = ("mutation LoginUser($email: String, $password: String!, $username: String) { LoginUser(input: "
                 "{ email: $email, password: $password, username: $username }) { gameId jwt scopes userId validUntil } }")
        return self.data(query, {"email": "demo@example.com", "password": DEMO_PASSWORD})["LoginUser"]["jwt"]
