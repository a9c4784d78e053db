"""The HTTPS server, its staged faults, the generated media, and the command line."""

import base64
import http.client
import io
import json
import os
import signal
import socket
import ssl
import stat
import subprocess
import sys
import textwrap
import threading
import time
import unittest
from pathlib import Path

from cryptography.hazmat.primitives import serialization
from PIL import Image

from .support import SERVICE_DIR, ServiceTestCase, signed

from localadservice import dump, tls
from localadservice.faults import KINDS, Fault, FaultPlan
from localadservice.server import ServiceServer

BATCH_SERVE = ("query BatchServeAd($batchServeAdInput: [BatchServeAdInput!]!, $email: String, $username: String,"
               " $brandId: String) {BatchServeAd(batchServeAdInput: $batchServeAdInput, email: $email,"
               " username: $username, brandId: $brandId) { adSurfaceId, ads {adId viewId url }}}")
SERVE_IMAGE = {"batchServeAdInput": [{"adSurfaceId": "plane-image", "numberOfAds": 1}]}


class StagedFaults:
    """Hands out the given faults in order, then none."""

    def __init__(self, *faults):
        self.faults = list(faults)
        self.lock = threading.Lock()

    def draw(self):
        with self.lock:
            return self.faults.pop(0) if self.faults else None


class FaultPlanTest(unittest.TestCase):
    def test_share_and_seed(self):
        def draws(share, seed, count=2000):
            plan = FaultPlan(share, seed)
            return [plan.draw() for _ in range(count)]

        self.assertTrue(all(fault is None for fault in draws(0.0, 1)))
        self.assertTrue(all(fault is not None for fault in draws(1.0, 1)))
        self.assertEqual(draws(0.3, 7), draws(0.3, 7))
        self.assertNotEqual(draws(0.3, 7), draws(0.3, 8))
        faults = [fault for fault in draws(0.3, 7) if fault is not None]
        self.assertAlmostEqual(len(faults) / 2000, 0.3, delta=0.04)
        self.assertEqual({fault.kind for fault in faults}, set(KINDS))
        for fault in faults:
            self.assertTrue(fault.kind != "status" or 500 <= fault.status <= 599)
            self.assertTrue(fault.kind != "cut" or 0 < fault.cut_at < 1)
        for share in (-0.1, 1.5):
            with self.assertRaises(ValueError):
                FaultPlan(share)


class ServerTest(ServiceTestCase):
    def setUp(self):
        super().setUp()
        certificates = tls.make_certificates(self.folder / "tls")
        self.faults = StagedFaults()
        self.log = io.StringIO()
        self.server = ServiceServer(0, self.service, self.folder / "data" / "media", self.faults,
                                    tls.server_context(certificates), self.log)
        thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(thread.join, 10)
        self.addCleanup(self.server.server_close)
        self.addCleanup(self.server.shutdown)
        self.client_context = ssl.create_default_context(cafile=str(certificates["ca.pem"]))

    def connect(self):
        connection = http.client.HTTPSConnection("127.0.0.1", self.server.port, context=self.client_context,
                                                 timeout=10)
        self.addCleanup(connection.close)
        return connection

    def post(self, query, variables=None, connection=None):
        body, header = signed(query, variables, "BatchServeAd")
        connection = connection or self.connect()
        connection.request("POST", "/graphql", body.encode("utf-8"),
                           {"Content-Type": "application/json", "Authorization": header})
        return connection.getresponse()

    def serve_count(self):
        return self.store.query_one("SELECT COUNT(*) FROM serves")[0]

    def test_graphql_and_media_over_verified_tls_on_one_connection(self):
        connection = self.connect()
        response = self.post(BATCH_SERVE, SERVE_IMAGE, connection)
        self.assertEqual((response.status, response.getheader("Content-Type")), (200, "application/json"))
        url = json.loads(response.read())["data"]["BatchServeAd"][0]["ads"][0]["url"]
        self.assertEqual(url, f"https://127.0.0.1:{self.server.port}/media/volt-300x250.png")
        connection.request("GET", "/media/volt-300x250.png")
        response = connection.getresponse()
        self.assertEqual((response.status, response.getheader("Content-Type")), (200, "image/png"))
        self.assertEqual(response.read()[:8], b"\x89PNG\r\n\x1a\n")
        for path, status in (("/media/../service.sqlite3", 404), ("/media/%2e%2e/service.sqlite3", 404),
                             ("/media/", 404), ("/media/.hidden", 404), ("/elsewhere", 404), ("/graphql", 405)):
            with self.subTest(path):
                connection.request("GET", path)
                response = connection.getresponse()
                response.read()
                self.assertEqual(response.status, status)
        lines = self.log.getvalue().splitlines()
        self.assertEqual(len(lines), 8, "one line per request")
        self.assertRegex(lines[0], r"Z 127\.0\.0\.1 POST /graphql BatchServeAd 200 \d+ms ok$")

    def test_a_client_without_the_authority_is_refused(self):
        connection = http.client.HTTPSConnection("127.0.0.1", self.server.port, timeout=10,
                                                 context=ssl.create_default_context())
        self.addCleanup(connection.close)
        with self.assertRaises(ssl.SSLCertVerificationError):
            connection.request("GET", "/health")

    def test_refused_and_5xx_answers_carry_out_nothing(self):
        self.faults.faults = [Fault("refused"), Fault("status", status=503)]
        with self.assertRaises((ConnectionError, http.client.RemoteDisconnected)):
            self.post(BATCH_SERVE, SERVE_IMAGE).read()
        response = self.post(BATCH_SERVE, SERVE_IMAGE)
        self.assertEqual(response.status, 503)
        response.read()
        self.assertEqual(self.serve_count(), 0)
        self.assertEqual(self.post(BATCH_SERVE, SERVE_IMAGE).status, 200)
        self.assertEqual(self.serve_count(), 1)
        faults = [row["fault"] for row in dump.collect(self.store)["requests"]]
        self.assertEqual(faults, ["refused", "status:503", ""])
        self.assertEqual({row["operation"] for row in dump.collect(self.store)["requests"]}, {"BatchServeAd"})

    def test_a_cut_answer_was_carried_out(self):
        self.faults.faults = [Fault("cut", cut_at=0.5)]
        response = self.post(BATCH_SERVE, SERVE_IMAGE)
        self.assertEqual(response.status, 200)
        with self.assertRaises((http.client.IncompleteRead, ConnectionError)):
            response.read()
        self.assertEqual(self.serve_count(), 1)

    def test_a_slow_answer_arrives_whole_after_the_delay(self):
        self.faults.faults = [Fault("slow", delay=0.3)]
        started = time.monotonic()
        response = self.post(BATCH_SERVE, SERVE_IMAGE)
        self.assertEqual(len(json.loads(response.read())["data"]["BatchServeAd"][0]["ads"]), 1)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertIn("fault=slow:0.30s", self.log.getvalue())

    def test_malformed_requests_are_answered_logged_and_the_service_goes_on(self):
        deep = "[" * 100000 + "]" * 100000
        nested_query = '{"query": "query BatchServeAd { x }", "variables": {"a": ' + deep + '}}'
        body, header = signed(BATCH_SERVE, SERVE_IMAGE, "BatchServeAd")
        cases = (
            ("non-ASCII digits in Content-Length", body.encode("utf-8"), {"Content-Length": "\u00b2",
                                                                          "Authorization": header}, 411),
            ("deep nesting without a signature", nested_query.encode("utf-8"), {}, 400),
            ("deep nesting with a signature", nested_query.encode("utf-8"), {"Authorization": header}, 400),
        )
        for name, payload, headers, status in cases:
            with self.subTest(name):
                connection = self.connect()
                connection.putrequest("POST", "/graphql", skip_accept_encoding=True)
                headers = {"Content-Length": str(len(payload)), **headers}
                for key, value in headers.items():
                    connection.putheader(key, value.encode("utf-8") if key == "Content-Length" else value)
                connection.endheaders(payload)
                response = connection.getresponse()
                self.assertEqual(response.status, status)
                if status == 400:
                    self.assertEqual(json.loads(response.read())["errors"][0]["extensions"]["code"], "BAD_REQUEST")
        requests = dump.collect(self.store)["requests"]
        self.assertEqual([(row["status"], row["outcome"]) for row in requests],
                         [(411, "bad-request"), (400, "bad-request"), (400, "bad-request")])
        self.assertEqual(self.post(BATCH_SERVE, SERVE_IMAGE).status, 200)

    def test_generated_media(self):
        media = self.folder / "data" / "media"
        for name, kind, size in (("volt-300x250.png", "PNG", (300, 250)), ("grip-300x250.jpg", "JPEG", (300, 250)),
                                 ("nova-300x250.webp", "WEBP", (300, 250)), ("volt-can.png", "PNG", (256, 256))):
            with self.subTest(name), Image.open(media / name) as picture:
                picture.load()
                self.assertEqual((picture.format, picture.size), (kind, size))
        self.assertEqual((media / "volt-night-run.mp4").read_bytes()[4:8], b"ftyp")
        self.assertIn("<h1>Gripline</h1>", (media / "grip-promo.html").read_text(encoding="utf-8"))
        lines = (media / "volt-can.obj").read_text(encoding="ascii").splitlines()
        counts = {key: sum(line.split()[0] == key for line in lines if line) for key in ("v", "vt", "vn", "f")}
        self.assertTrue(all(counts.values()), counts)
        for line in (line for line in lines if line.startswith("f ")):
            for corner in line.split()[1:]:
                for index, key in zip(corner.split("/"), ("v", "vt", "vn")):
                    self.assertTrue(1 <= int(index) <= counts[key], line)
        self.assertIn("map_Kd volt-can.png", (media / "volt-can.mtl").read_text(encoding="ascii"))


class CommandLineTest(ServiceTestCase):
    def run_service(self, *arguments):
        return subprocess.run([sys.executable, str(SERVICE_DIR / "local_ad_service.py"), *arguments],
                              capture_output=True, text=True, timeout=60)

    def test_start_request_stop_and_dump(self):
        data_dir = self.folder / "fresh"
        process = subprocess.Popen(
            [sys.executable, str(SERVICE_DIR / "local_ad_service.py"), "--data-dir", str(data_dir), "--port", "0"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        service_file = data_dir / "service.json"
        deadline = time.monotonic() + 60
        while not service_file.exists() and process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(service_file.exists(), process.stderr.read() if process.poll() is not None else "timeout")
        service = json.loads(service_file.read_text(encoding="utf-8"))
        self.assertEqual(service["endpoint"], f"https://127.0.0.1:{service['port']}/graphql")

        credentials_file = Path(service["credentialsFile"])
        self.assertEqual(stat.S_IMODE(credentials_file.stat().st_mode), 0o600)
        credentials = json.loads(credentials_file.read_text(encoding="utf-8"))
        key = serialization.load_der_private_key(base64.b64decode(credentials["PrivateKey"]), None)
        body, header = signed("query GetGameDetails { Game { name } }", key=key, api_key=credentials["APIKey"])
        connection = http.client.HTTPSConnection(
            "127.0.0.1", service["port"], timeout=10, context=ssl.create_default_context(cafile=service["caCertFile"]))
        connection.request("POST", "/graphql", body, {"Authorization": header})
        self.assertEqual(json.loads(connection.getresponse().read()), {"data": {"Game": {"name": "Neon Harbour"}}})
        connection.close()

        process.send_signal(signal.SIGTERM)
        _, errors = process.communicate(timeout=30)
        self.assertEqual(process.returncode, 0, errors)
        self.assertFalse(service_file.exists())
        self.assertEqual(len([line for line in errors.splitlines() if "POST /graphql" in line]), 1)

        text = self.run_service("--data-dir", str(data_dir), "--dump")
        self.assertEqual(text.returncode, 0, text.stderr)
        self.assertIn("Engagement reports (0; 0 samples under views never served; 0 samples received again, ignored)",
                      text.stdout)
        as_json = self.run_service("--data-dir", str(data_dir), "--dump", "--json")
        self.assertEqual([row["operation"] for row in json.loads(as_json.stdout)["requests"]], ["GetGameDetails"])

    def test_a_service_whose_parent_ended_stops(self):
        data_dir = self.folder / "orphan"
        service_file = data_dir / "service.json"
        # The parent starts the service, waits until it listens, tells its pid and ends without stopping it.
        parent = subprocess.run([sys.executable, "-c", textwrap.dedent(f"""
            import os, subprocess, sys, time
            child = subprocess.Popen([sys.executable, {str(SERVICE_DIR / "local_ad_service.py")!r}, "--data-dir",
                                      {str(data_dir)!r}, "--port", "0", "--parent-pid", str(os.getpid())],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 60
            while not os.path.exists({str(service_file)!r}) and time.monotonic() < deadline:
                time.sleep(0.05)
            print(child.pid)
            """)], capture_output=True, text=True, timeout=90)
        self.assertEqual(parent.returncode, 0, parent.stderr)
        pid = int(parent.stdout)
        self.addCleanup(lambda: _kill_quietly(pid))
        deadline = time.monotonic() + 30
        while _is_running(pid) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(_is_running(pid), "the service outlived the process that started it")
        self.assertFalse(service_file.exists())

    def test_bad_command_lines(self):
        taken = socket.socket()
        self.addCleanup(taken.close)
        taken.bind(("127.0.0.1", 0))
        taken.listen()
        port_in_use = ["--data-dir", str(self.folder / "data"), "--campaign", str(self.campaign_path),
                       "--port", str(taken.getsockname()[1])]
        for arguments in (["--faults", "1.5"], ["--port", "70000"], ["--dump", "--data-dir", str(self.folder / "none")],
                          port_in_use):
            with self.subTest(arguments):
                result = self.run_service(*arguments)
                self.assertNotEqual(result.returncode, 0)
                self.assertTrue(result.stderr)


def _is_running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # An ended child of init can linger as a zombie for a moment; it no longer runs.
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as stat_file:
            return stat_file.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def _kill_quietly(pid):
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
