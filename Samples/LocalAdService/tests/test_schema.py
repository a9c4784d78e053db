"""The schema accepts every request the plug-in sends, and refuses bad ones as a GraphQL server does."""

import json
import re
import unittest

from graphql import parse, validate
from graphql.execution.values import get_variable_values
from graphql.language.ast import OperationDefinition

from .support import REPO_DIR, ServiceTestCase, plugin_request_bodies

from localadservice.schema import build_schema

SERVE_AD = ("query ServeAd($adSurfaceId: String!, $signals: ServeAdSignalsInput) { ServeAd(adSurfaceId: $adSurfaceId,"
            " signals: $signals) { adId adSurfaceId adType url viewId html hasOffer }}")


class PluginRequestsTest(unittest.TestCase):
    def test_every_case_of_the_plugin_tests_is_read(self):
        bodies = plugin_request_bodies()
        for suite, path in (("GameAPI", "Tests/VantoroSDK/GameAPI/GameAPIRequestTest.cpp"),
                            ("UserAPI", "Tests/VantoroSDK/UserAPI/UserAPITest.cpp")):
            source = (REPO_DIR / path).read_text(encoding="utf-8")
            cases = source[source.index("RequestCases[] = {"):]
            cases = cases[: cases.index("\n};")]
            names = re.findall(r'^\t\{"(\w+)"', cases, re.M)
            self.assertTrue(names)
            self.assertEqual(sorted(f"{suite}.{name}" for name in names),
                             sorted(name for name in bodies if name.startswith(suite + ".")))

    def test_every_body_validates_and_its_variables_coerce(self):
        schema = build_schema()
        documents = set()
        for name, text in plugin_request_bodies().items():
            with self.subTest(name):
                body = json.loads(text)
                document = parse(body["query"])
                self.assertEqual(validate(schema, document), [])
                operations = [item for item in document.definitions if isinstance(item, OperationDefinition)]
                self.assertEqual([item.name.value for item in operations], [body["operationName"]])
                # Raises on a missing, null or mistyped variable, as execution would.
                get_variable_values(schema, operations[0].variable_definitions or [], body.get("variables") or {})
                documents.add(body["query"])
        self.assertEqual(len(documents), 23, "the plug-in's 23 documents")


class RequestErrorsTest(ServiceTestCase):
    def test_invalid_documents_and_variables_get_errors_without_data(self):
        cases = [
            ("syntax", "query ServeAd($adSurfaceId: String!) { ServeAd(", {"adSurfaceId": "plane-image"},
             "GRAPHQL_PARSE_FAILED"),
            ("unknown field", "query ServeAd($adSurfaceId: String!) { ServeAd(adSurfaceId: $adSurfaceId) { price } }",
             {"adSurfaceId": "plane-image"}, "GRAPHQL_VALIDATION_FAILED"),
            ("missing required variable", SERVE_AD, {}, "BAD_USER_INPUT"),
            ("number for a string", SERVE_AD, {"adSurfaceId": 5}, "BAD_USER_INPUT"),
            *(("connection type " + json.dumps(value), SERVE_AD, {"adSurfaceId": "plane-image", "signals": {
                "carrier": "", "connectionType": value, "deviceType": 0, "language": "", "make": "", "model": "",
                "os": "", "osv": "", "userAgent": ""}}, "BAD_USER_INPUT") for value in ("1", 1.5, 2**31, True)),
            ("unknown input member", SERVE_AD,
             {"adSurfaceId": "plane-image", "signals": {"carrier": "", "connectionType": 1, "deviceType": 0,
                                                        "language": "", "make": "", "model": "", "os": "",
                                                        "osv": "", "userAgent": "", "colour": "red"}},
             "BAD_USER_INPUT"),
        ]
        for name, query, variables, code in cases:
            with self.subTest(name):
                status, body = self.call(query, variables)
                self.assertEqual(status, 200)
                self.assertNotIn("data", body)
                self.assertEqual([entry["extensions"]["code"] for entry in body["errors"]], [code])
                self.assertTrue(body["errors"][0]["message"])

    def test_field_error_nulls_data_and_names_its_path(self):
        status, body = self.call(SERVE_AD, {"adSurfaceId": "no-such-surface"})
        self.assertEqual(status, 200)
        self.assertIsNone(body["data"])
        self.assertEqual(body["errors"][0]["path"], ["ServeAd"])
        self.assertEqual(body["errors"][0]["extensions"]["code"], "NOT_FOUND")

    def test_malformed_bodies_are_bad_requests(self):
        for name, text in [("not json", "{\"query\": "), ("array", "[1]"), ("query not a string", '{"query": 5}'),
                           ("variables not an object", '{"query": "{ Game { name } }", "variables": [1]}'),
                           ("NaN", '{"query": "{ Game { name } }", "variables": {"a": NaN}}')]:
            with self.subTest(name):
                answer = self.service.answer(text, "", "https://127.0.0.1:1")
                self.assertEqual(answer.status, 400)
                self.assertEqual(answer.body["errors"][0]["extensions"]["code"], "BAD_REQUEST")
