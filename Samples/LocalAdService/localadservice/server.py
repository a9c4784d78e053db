"""The HTTPS server: GraphQL on POST /graphql, media on GET /media/<file>, one log line per request."""

import json
import logging
import socket
import struct
import sys
import threading
import time
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

from graphql import GraphQLError, parse, validate
from graphql.error import GraphQLSyntaxError, format_error
from graphql.language.ast import OperationDefinition
from graphql.execution import execute

from . import media, signature
from .schema import Context

# The plug-in reports a whole game's engagement in one request, however large; the cap matches the bodies its HTTP
# layer accepts.
MAX_BODY_BYTES = 256 * 1024 * 1024
SOCKET_TIMEOUT_SECONDS = 30
# How long, and how much, is read of a body left unread before its connection closes.
DRAIN_SECONDS = 0.5
DRAIN_MAX_BYTES = 16 * 1024 * 1024
log = logging.getLogger("localadservice")


def _content_length(headers):
    """The Content-Length as a number, or None when it is missing or not plain ASCII digits."""
    length = headers.get("Content-Length")
    if length is None or not (length.isascii() and length.isdigit()):
        return None
    return int(length)


def _error(message, code):
    return {"message": message, "extensions": {"code": code}}


class Answer:
    def __init__(self, status, body, operation="", outcome="ok"):
        self.status = status
        self.body = body
        self.operation = operation
        self.outcome = outcome

    def json_bytes(self):
        return json.dumps(self.body, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def _request_errors(errors, code, operation):
    return Answer(HTTPStatus.OK, {"errors": errors}, operation, f"errors:{code}")


class GraphQLService:
    """Checks, executes and answers one GraphQL request body; knows nothing of HTTP beyond status codes."""

    def __init__(self, store, schema):
        self.store = store
        self.schema = schema

    def answer(self, body_text, authorization, base_url):
        try:
            return self._answer(body_text, authorization, base_url)
        except RecursionError:
            return Answer(HTTPStatus.BAD_REQUEST, {"errors": [_error("The request is nested too deeply",
                                                                     "BAD_REQUEST")]}, "", "bad-request")

    def _answer(self, body_text, authorization, base_url):
        try:
            members = signature.scan_body(body_text)
        except signature.BodyError as problem:
            return Answer(HTTPStatus.BAD_REQUEST, {"errors": [_error(f"Malformed request body: {problem}",
                                                                     "BAD_REQUEST")]}, "", "bad-request")
        query = members.get("query", (None, ""))[0]
        variables, variables_text = members.get("variables", (None, None))
        operation = members.get("operationName", (None, ""))[0]
        if not isinstance(query, str) or variables is not None and not isinstance(variables, dict) or (
            operation is not None and not isinstance(operation, str)
        ):
            return Answer(HTTPStatus.BAD_REQUEST, {"errors": [_error(
                "The body needs a string \"query\", and \"variables\" and \"operationName\" of the right kinds",
                "BAD_REQUEST")]}, operation if isinstance(operation, str) else "", "bad-request")
        operation = operation or ""

        caller = self._authorize(authorization, query, variables_text if variables is not None else None)
        if isinstance(caller, Answer):
            caller.operation = operation
            return caller
        game_id, user_id = caller

        try:
            document = parse(query)
        except GraphQLSyntaxError as problem:
            return _request_errors([{**format_error(problem), "extensions": {"code": "GRAPHQL_PARSE_FAILED"}}],
                                   "GRAPHQL_PARSE_FAILED", operation)
        named = [item.name.value for item in document.definitions
                 if isinstance(item, OperationDefinition) and item.name is not None]
        operation_label = operation or (named[0] if len(named) == 1 else "")
        problems = validate(self.schema, document)
        if problems:
            return _request_errors(
                [{**format_error(problem), "extensions": {"code": "GRAPHQL_VALIDATION_FAILED"}} for problem in problems],
                "GRAPHQL_VALIDATION_FAILED", operation_label)

        context = Context(self.store, game_id, user_id, base_url)
        try:
            result = execute(self.schema, document, context_value=context, variable_values=variables or {},
                             operation_name=operation or None)
        except GraphQLError as problem:
            return _request_errors([{**format_error(problem), "extensions": {"code": "BAD_USER_INPUT"}}],
                                   "BAD_USER_INPUT", operation_label)
        body = {}
        codes = []
        if result.errors:
            body["errors"] = [self._field_error(problem) for problem in result.errors]
            codes = sorted({entry["extensions"]["code"] for entry in body["errors"]})
        if not result.invalid:
            body["data"] = result.data
        return Answer(HTTPStatus.OK, body, operation_label, "errors:" + ",".join(codes) if codes else "ok")

    def _authorize(self, authorization, query, variables_text):
        """(game id, user id or "") of a well-signed request, or the Answer that refuses it."""
        token = signature.parse_authorization(authorization)
        if token is None:
            return _request_errors([_error("Unauthorized: missing or malformed Authorization token",
                                           "UNAUTHENTICATED")], "UNAUTHENTICATED", "")
        key = self.store.public_key_for(token.api_key)
        if key is None:
            return _request_errors([_error("Unauthorized: unknown API key", "UNAUTHENTICATED")],
                                   "UNAUTHENTICATED", "")
        public_key = signature.load_public_key(key["public_key_pem"].encode("ascii"))
        if not signature.verify(public_key, signature.query_input(query, variables_text), token.signature):
            return _request_errors([_error("Unauthorized: signature does not match", "UNAUTHENTICATED")],
                                   "UNAUTHENTICATED", "")
        user_id = ""
        if token.login_token:
            user_id = self.store.session_user(token.login_token, key["game_id"])
            if user_id is None:
                return _request_errors([_error("Unauthorized: invalid or expired login token", "UNAUTHENTICATED")],
                                       "UNAUTHENTICATED", "")
        return key["game_id"], user_id

    @staticmethod
    def _field_error(problem):
        original = getattr(problem, "original_error", None)
        if original is not None and not isinstance(original, GraphQLError):
            log.error("resolver failed", exc_info=(type(original), original, original.__traceback__))
            formatted = format_error(problem)
            formatted["message"] = "Internal server error"
            formatted["extensions"] = {"code": "INTERNAL_SERVER_ERROR"}
            return formatted
        formatted = format_error(problem)
        formatted.setdefault("extensions", {}).setdefault("code", "BAD_USER_INPUT")
        return formatted


class ServiceServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, graphql_service, media_dir, faults, tls_context, log_stream=None):
        self.graphql = graphql_service
        self.media_dir = media_dir
        self.faults = faults
        self.tls_context = tls_context
        self.log_stream = log_stream or sys.stderr
        self.in_progress = 0
        self.progress = threading.Condition()
        super().__init__(("127.0.0.1", port), RequestHandler)

    def wait_for_requests(self, timeout):
        """Waits until no request is being carried out (idle keep-alive connections do not count)."""
        with self.progress:
            return self.progress.wait_for(lambda: self.in_progress == 0, timeout)

    @property
    def port(self):
        return self.server_address[1]

    @property
    def base_url(self):
        return f"https://127.0.0.1:{self.port}"

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread, so that a slow client holds up no other.
        request.settimeout(SOCKET_TIMEOUT_SECONDS)
        try:
            request = self.tls_context.wrap_socket(request, server_side=True)
        except (OSError, ValueError) as problem:
            self.write_log(f"{client_address[0]} - TLS handshake failed: {problem}")
            request.close()
            return
        try:
            self.RequestHandlerClass(request, client_address, self)
        finally:
            try:
                request.close()
            except OSError:
                pass

    def shutdown_request(self, request):
        try:
            request.close()
        except OSError:
            pass

    def write_log(self, line):
        stamp = time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime())
        print(f"{stamp}Z {line}", file=self.log_stream, flush=True)


class RequestHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VantoroLocalAdService/1.0"
    sys_version = ""

    def log_message(self, format, *args):
        pass

    def do_POST(self):
        self._serve(self._post)

    def do_GET(self):
        self._serve(self._get)

    def do_HEAD(self):
        self._serve(self._get)

    def _serve(self, handle):
        # Each request is logged once its answer is ready and before it goes out, so that whoever reads the answer
        # finds the request in the log and the store already.
        with self.server.progress:
            self.server.in_progress += 1
        try:
            self._serve_one(handle)
        finally:
            with self.server.progress:
                self.server.in_progress -= 1
                self.server.progress.notify_all()

    def _serve_one(self, handle):
        started = time.monotonic()
        fault = self.server.faults.draw()
        path = urlsplit(self.path).path
        if fault is not None and fault.kind == "refused":
            self._log(path, self._operation_of_unused_body(), 0, "dropped", fault, started)
            self._reset()
            return
        if fault is not None and fault.kind == "status":
            self._log(path, self._operation_of_unused_body(), fault.status, "fault", fault, started)
            self._send(fault.status, b"Service temporarily unavailable\n", "text/plain; charset=utf-8")
            return
        if fault is not None and fault.kind == "slow":
            time.sleep(fault.delay)
        try:
            status, payload, kind, operation, outcome = handle(path)
        except Exception:
            # Whatever went wrong, the request is answered, logged and stored, and the service goes on.
            log.exception("request failed: %s %s", self.command, path)
            self.close_connection = True
            status, payload, kind, operation, outcome = (
                HTTPStatus.INTERNAL_SERVER_ERROR, Answer(HTTPStatus.INTERNAL_SERVER_ERROR, {"errors": [_error(
                    "Internal server error", "INTERNAL_SERVER_ERROR")]}).json_bytes(), "application/json", "",
                "failed")
        self._log(path, operation, status, outcome, fault, started)
        if fault is not None and fault.kind == "cut":
            self._send_cut(status, payload, kind, fault.cut_at)
        else:
            self._send(status, payload, kind)
            if getattr(self, "body_left_unread", False):
                self._drain()

    def _post(self, path):
        if path != "/graphql":
            self._discard_body()
            return HTTPStatus.NOT_FOUND, b"Not found\n", "text/plain; charset=utf-8", "", "not-found"
        length = _content_length(self.headers)
        if length is None:
            self.close_connection = True
            self.body_left_unread = True
            return HTTPStatus.LENGTH_REQUIRED, b"A Content-Length is required\n", "text/plain", "", "bad-request"
        if length > MAX_BODY_BYTES:
            self.close_connection = True
            return HTTPStatus.REQUEST_ENTITY_TOO_LARGE, b"Body too large\n", "text/plain", "", "bad-request"
        raw = self.rfile.read(length)
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError:
            answer = Answer(HTTPStatus.BAD_REQUEST, {"errors": [_error("The body is not UTF-8", "BAD_REQUEST")]},
                            "", "bad-request")
        else:
            answer = self.server.graphql.answer(text, self.headers.get("Authorization", ""), self.server.base_url)
        return answer.status, answer.json_bytes(), "application/json", answer.operation, answer.outcome

    def _get(self, path):
        if path == "/graphql":
            return HTTPStatus.METHOD_NOT_ALLOWED, b"Use POST\n", "text/plain; charset=utf-8", "", "not-allowed"
        if path == "/health":
            return HTTPStatus.OK, b"ok\n", "text/plain; charset=utf-8", "", "ok"
        name = path[len("/media/"):] if path.startswith("/media/") else ""
        try:
            media.check_name(name)
            file = self.server.media_dir / name
            payload = file.read_bytes() if file.is_file() else None
        except (ValueError, OSError):
            payload = None
        if payload is None:
            return HTTPStatus.NOT_FOUND, b"Not found\n", "text/plain; charset=utf-8", "", "not-found"
        return HTTPStatus.OK, payload, media.content_type(name), "", "ok"

    def _operation_of_unused_body(self):
        """Reads a body that will not be carried out, only to name its operation in the log."""
        length = _content_length(self.headers)
        if self.command != "POST" or length is None or length > MAX_BODY_BYTES:
            self.close_connection = True
            return ""
        try:
            operation = signature.scan_body(self.rfile.read(length).decode("utf-8")).get("operationName")
        except (signature.BodyError, UnicodeDecodeError):
            return ""
        return operation[0] if operation and isinstance(operation[0], str) else ""

    def _discard_body(self):
        length = _content_length(self.headers)
        if length is not None and length <= MAX_BODY_BYTES:
            self.rfile.read(length)
        elif "Content-Length" in self.headers:
            self.close_connection = True

    def _headers(self, status, kind, length):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(length))
        if status == HTTPStatus.METHOD_NOT_ALLOWED:
            self.send_header("Allow", "POST")
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()

    def _send(self, status, payload, kind):
        self._headers(status, kind, len(payload))
        if self.command != "HEAD":
            self.wfile.write(payload)
        self.wfile.flush()

    def _send_cut(self, status, payload, kind, share):
        self._headers(status, kind, len(payload))
        self.wfile.write(payload[: int(len(payload) * share)])
        self.wfile.flush()
        # An orderly end of stream, without TLS's close notification: the client reads the part that was sent and
        # then finds the connection gone before the announced length.
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def _drain(self):
        """Reads what the client still sends of a body whose length is unknown before the connection closes: closing
        with unread data resets the connection, and the client would lose the answer already sent."""
        self.connection.settimeout(DRAIN_SECONDS)
        try:
            for _ in range(DRAIN_MAX_BYTES // 65536):
                if not self.connection.recv(65536):
                    break
        except OSError:
            pass

    def _reset(self):
        # SO_LINGER with a zero time makes close send a reset instead of an orderly end of stream.
        self.close_connection = True
        try:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
        except OSError:
            pass

    def _log(self, path, operation, status, outcome, fault, started):
        milliseconds = int((time.monotonic() - started) * 1000)
        fault_text = str(fault) if fault is not None else ""
        self.server.write_log(
            f"{self.client_address[0]} {self.command} {path} {operation or '-'} {status or '-'} {milliseconds}ms"
            f" {outcome}" + (f" fault={fault_text}" if fault_text else "")
        )
        self.server.graphql.store.log_request(self.command, path, operation, int(status), fault_text, outcome,
                                              milliseconds)
