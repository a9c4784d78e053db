"""Signatures made by the plug-in's signer verify; tampered requests and tokens do not."""

import base64
import json
import unittest

from cryptography.hazmat.primitives.asymmetric import rsa

from .support import KEYS_DIR, PRIVATE_KEY, SERVICE_DIR, ServiceTestCase, plugin_request_bodies, signed

from localadservice import signature

PUBLIC_KEY = signature.load_public_key((KEYS_DIR / "TestSigningKey.pub.pem").read_bytes())
PLUGIN_SIGNED = json.loads((SERVICE_DIR / "tests/data/plugin-signed-requests.json").read_text(encoding="utf-8"))


def _check(body, header):
    token = signature.parse_authorization(header)
    members = signature.scan_body(body)
    variables_text = members["variables"][1] if "variables" in members else None
    return signature.verify(PUBLIC_KEY, signature.query_input(members["query"][0], variables_text), token.signature)


class CanonicalTextTest(unittest.TestCase):
    def test_variables_as_written_become_the_signed_text(self):
        # The variables text as the plug-in writes it, and the text it signs (its own token tests spell these out).
        cases = [
            ("no variables", None, '{"query":"query Q { a }","variables":{}}'),
            ("empty object", "{\r\n\t}", '{"query":"query Q { a }","variables":{}}'),
            ("one string", '{\r\n\t\t"adSurfaceId": "abc"\r\n\t}',
             '{"query":"query Q { a }","variables":{"adSurfaceId":"abc"}}'),
            ("escapes lose their backslashes, string values shorten too",
             '{\r\n\t\t"text": "a \\"q\\" b\\\\c\\nd: e, f"\r\n\t}',
             '{"query":"query Q { a }","variables":{"text":"a "q" bcnd:e,f"}}'),
            ("nested object and arrays",
             '{\r\n\t\t"input":\r\n\t\t{\r\n\t\t\t"adSurfaceId": "s-1",\r\n\t\t\t"numberOfAds": 2\r\n\t\t},'
             '\r\n\t\t"sizes": [ 1, 2 ],\r\n\t\t"tags": [\r\n\t\t\t"x"\r\n\t\t],\r\n\t\t"none": []\r\n\t}',
             '{"query":"query Q { a }","variables":{"input":{"adSurfaceId":"s-1","numberOfAds":2},'
             '"sizes":[ 1,2 ],"tags":["x"],"none":[]}}'),
        ]
        for name, variables_text, expected in cases:
            with self.subTest(name):
                self.assertEqual(signature.query_input("query Q { a }", variables_text), expected)

    def test_scan_keeps_each_member_as_written(self):
        body = '{\r\n\t"query": "q",\r\n\t"variables":\r\n\t{\r\n\t\t"a": "x\\ty"\r\n\t},\r\n\t"operationName": "Q"\r\n}'
        members = signature.scan_body(body)
        self.assertEqual(members["query"], ("q", '"q"'))
        self.assertEqual(members["variables"], ({"a": "x\ty"}, '{\r\n\t\t"a": "x\\ty"\r\n\t}'))
        self.assertEqual(members["operationName"][0], "Q")
        for text in ("", "{", '{"a": 1,}', '{"a": 1} x', '{"a" 1}', "[]"):
            with self.subTest(text):
                with self.assertRaises(signature.BodyError):
                    signature.scan_body(text)


class PluginSignatureTest(unittest.TestCase):
    def test_requests_signed_by_the_plugin_verify(self):
        for request in PLUGIN_SIGNED["requests"]:
            with self.subTest(request["operationName"]):
                self.assertTrue(_check(request["body"], request["authorization"]))

    def test_the_checked_copy_is_what_the_plugin_sends(self):
        # The copy's engagement batch is the first record of one that the plug-in's own request tests expect.
        expected = json.loads(plugin_request_bodies()["GameAPI.BatchTrackAdEngagement"])
        copy = json.loads(PLUGIN_SIGNED["requests"][0]["body"])
        self.assertEqual(copy["query"], expected["query"])
        expected_record = expected["variables"]["input"]["adEngagements"][0]
        copy_record = copy["variables"]["input"]["adEngagements"][0]
        self.assertEqual(copy_record["viewId"], expected_record["viewId"])
        self.assertEqual(copy_record["data"], expected_record["data"][:1])

    def test_token_parts(self):
        token = signature.parse_authorization(PLUGIN_SIGNED["requests"][0]["authorization"])
        self.assertEqual(token.api_key, "test-api-key")
        self.assertEqual(token.login_token, "login.token.with.stops")
        self.assertEqual(signature.parse_authorization(PLUGIN_SIGNED["requests"][1]["authorization"]).login_token, "")
        for header in ("", "not base64!", base64.b64encode(b"no-full-stop").decode(), "//79"):
            with self.subTest(header):
                self.assertIsNone(signature.parse_authorization(header))

    def test_tampered_requests_fail(self):
        request = PLUGIN_SIGNED["requests"][0]
        body, header = request["body"], request["authorization"]
        other_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
        _, foreign_header = signed(json.loads(body)["query"], json.loads(body)["variables"], key=other_key)
        token = signature.parse_authorization(header)
        cases = [
            ("a sample changed", body.replace('"12.5"', '"12.6"'), header),
            ("a time changed", body.replace("1500", "1501"), header),
            ("a variable added", body.replace('"input":', '"extra": "x",\r\n\t\t"input":'), header),
            ("the document changed", body.replace("BatchTrackEngagement(input", "BatchTrackEngagement( input"), header),
            ("the variables dropped", json.dumps({"query": json.loads(body)["query"]}), header),
            ("another key's signature", body, foreign_header),
            ("no signature", body, signature.authorization_header(token.api_key, "", token.login_token)),
            ("a flipped signature bit", body, signature.authorization_header(
                token.api_key, base64.b64encode(bytes([base64.b64decode(token.signature)[0] ^ 1])
                                                + base64.b64decode(token.signature)[1:]).decode(),
                token.login_token)),
        ]
        for name, tampered_body, tampered_header in cases:
            with self.subTest(name):
                self.assertFalse(_check(tampered_body, tampered_header))

    def test_python_signer_matches_the_plugin(self):
        # PKCS #1 v1.5 signatures are deterministic: the same signed text gives the plug-in's very signature.
        for request in PLUGIN_SIGNED["requests"]:
            with self.subTest(request["operationName"]):
                members = signature.scan_body(request["body"])
                text = signature.query_input(members["query"][0], members["variables"][1])
                token = signature.parse_authorization(request["authorization"])
                self.assertEqual(signature.sign(PRIVATE_KEY, text), token.signature)
                self.assertEqual(signature.authorization_header(token.api_key, token.signature, token.login_token),
                                 request["authorization"])


class AuthorizationTest(ServiceTestCase):
    GAME = "query GetGameDetails { Game { gameAdvertisementConfig { snippetIntervalMs } } }"

    def test_every_plugin_body_passes_the_signature_check(self):
        for name, body in plugin_request_bodies().items():
            with self.subTest(name):
                members = signature.scan_body(body)
                text = signature.query_input(members["query"][0], members.get("variables", (None, None))[1])
                header = signature.authorization_header("test-api-key", signature.sign(PRIVATE_KEY, text))
                answer = self.service.answer(body, header, "https://127.0.0.1:1")
                # Past the door: the request was executed, whatever its resolvers then said.
                self.assertIn("data", answer.body, answer.body)

    def test_refusals(self):
        body, header = signed(self.GAME, operation_name="GetGameDetails")
        token = signature.parse_authorization(header)
        cases = [
            ("no header", body, ""),
            ("unknown API key", body, signature.authorization_header("other-key", token.signature)),
            ("bad signature", body.replace("snippetIntervalMs", "isEnabled"), header),
            ("unknown login token", body, signature.authorization_header(token.api_key, token.signature, "nope")),
        ]
        for name, tampered_body, tampered_header in cases:
            with self.subTest(name):
                answer = self.service.answer(tampered_body, tampered_header, "https://127.0.0.1:1")
                self.assertEqual(answer.status, 200)
                self.assertNotIn("data", answer.body)
                self.assertEqual([entry["extensions"]["code"] for entry in answer.body["errors"]],
                                 ["UNAUTHENTICATED"])
        self.assertEqual(self.data(self.GAME)["Game"]["gameAdvertisementConfig"]["snippetIntervalMs"], 200)
