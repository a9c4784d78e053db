"""The Authorization token of a GraphQL request and the check of its RSA SHA-256 signature.

The client signs a text rebuilt from what it sends: the document, and the request's "variables" object as written in
the body, with line breaks, tabs, backslashes and the other control characters it strips removed and ": " and ", "
shortened. The check rebuilds that text from the body's own bytes, never from a re-serialization, so that it sees
exactly what the client signed.
"""

import base64
import binascii
import json
import re
from dataclasses import dataclass

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding, rsa

_WHITESPACE = re.compile(r"[ \t\n\r]*")
_STRIPPED = "\n\t\\\r\b\f\v"


class BodyError(ValueError):
    """The body is not one JSON object."""


def _reject_constant(name):
    raise BodyError(f"not JSON: {name}")


_DECODER = json.JSONDecoder(parse_constant=_reject_constant)


def scan_body(text):
    """The top-level members of a JSON object text: {name: (value, the value's text as written)}."""
    index = _WHITESPACE.match(text, 0).end()
    if text[index : index + 1] != "{":
        raise BodyError("the body is not a JSON object")
    members = {}
    index = _WHITESPACE.match(text, index + 1).end()
    if text[index : index + 1] == "}":
        index += 1
    else:
        while True:
            if text[index : index + 1] != '"':
                raise BodyError(f"expected a member name at {index}")
            try:
                name, index = json.decoder.scanstring(text, index + 1)
                index = _WHITESPACE.match(text, index).end()
                if text[index : index + 1] != ":":
                    raise BodyError(f"expected ':' at {index}")
                index = _WHITESPACE.match(text, index + 1).end()
                value, end = _DECODER.raw_decode(text, index)
            except json.JSONDecodeError as error:
                raise BodyError(str(error)) from error
            except RecursionError as error:
                raise BodyError("nested too deeply") from error
            members[name] = (value, text[index:end])
            index = _WHITESPACE.match(text, end).end()
            separator = text[index : index + 1]
            index += 1
            if separator == "}":
                break
            if separator != ",":
                raise BodyError(f"expected ',' or '}}' at {index - 1}")
            index = _WHITESPACE.match(text, index).end()
    if _WHITESPACE.match(text, index).end() != len(text):
        raise BodyError("text after the JSON object")
    return members


def canonicalize(text):
    """The variables text as the client signs it."""
    for character in _STRIPPED:
        text = text.replace(character, "")
    return text.replace(": ", ":").replace(", ", ",")


def query_input(query, variables_text):
    """The signed text for a document and the variables object's text as written (None when there is none)."""
    canonical = canonicalize(variables_text) if variables_text is not None else ""
    return '{"query":"%s","variables":%s}' % (query, canonical or "{}")


@dataclass
class Token:
    api_key: str
    signature: str
    login_token: str


def parse_authorization(header):
    """The parts of an Authorization header value, or None when it is not a token."""
    if not header:
        return None
    try:
        text = base64.b64decode(header.replace("*", "="), validate=True).decode("utf-8")
    except (binascii.Error, UnicodeDecodeError, ValueError):
        return None
    parts = text.split(".", 2)
    if len(parts) < 2:
        return None
    return Token(parts[0], parts[1], parts[2] if len(parts) == 3 else "")


def load_public_key(pem_bytes):
    key = serialization.load_pem_public_key(pem_bytes)
    if not isinstance(key, rsa.RSAPublicKey):
        raise ValueError("the signing key must be an RSA key")
    return key


def verify(public_key, signed_text, signature_base64):
    """Whether signature_base64 is the RSASSA-PKCS1-v1_5 SHA-256 signature of signed_text under public_key."""
    if not signature_base64:
        return False
    try:
        signature = base64.b64decode(signature_base64, validate=True)
        public_key.verify(signature, signed_text.encode("utf-8"), padding.PKCS1v15(), hashes.SHA256())
    except (binascii.Error, ValueError, InvalidSignature):
        return False
    return True


def sign(private_key, signed_text):
    """The Base64 signature the client makes; for tests and tools that speak to the service."""
    signature = private_key.sign(signed_text.encode("utf-8"), padding.PKCS1v15(), hashes.SHA256())
    return base64.b64encode(signature).decode("ascii")


def authorization_header(api_key, signature_base64, login_token=""):
    text = f"{api_key}.{signature_base64}" + (f".{login_token}" if login_token else "")
    return base64.b64encode(text.encode("utf-8")).decode("ascii").replace("=", "*")
