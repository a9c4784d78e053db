"""Command line: set up the data folder on first use, then serve; or print what the game reported."""

import argparse
import base64
import json
import os
import signal
import sys
import threading
from pathlib import Path

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import rsa

from . import dump, media, tls
from .faults import FaultPlan
from .schema import build_schema
from .server import GraphQLService, ServiceServer
from .store import Store

HERE = Path(__file__).resolve().parent.parent
DEFAULT_CAMPAIGN = HERE / "campaign.json"
DATABASE = "service.sqlite3"
CREDENTIALS = "credentials.json"
SERVICE_FILE = "service.json"
# How long a stop waits for the requests being carried out, the delay of a slow answer included.
STOP_WAIT_SECONDS = 5


def parse_arguments(arguments):
    parser = argparse.ArgumentParser(
        prog="local_ad_service.py",
        description="A local VantoroSDK ad service: GraphQL over HTTPS on 127.0.0.1, backed by SQLite.",
    )
    parser.add_argument("--data-dir", type=Path, default=Path("Saved/LocalAdService"),
                        help="folder of the database, media, keys and certificates (default: %(default)s)")
    parser.add_argument("--campaign", type=Path, default=DEFAULT_CAMPAIGN,
                        help="campaign file that seeds a new data folder (default: the one beside this program)")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 takes a free one (default)")
    parser.add_argument("--port-file", type=Path,
                        help=f"where to write the endpoint once listening (default: DATA_DIR/{SERVICE_FILE})")
    parser.add_argument("--faults", type=float, default=0.0, metavar="SHARE",
                        help="share of requests, 0 to 1, that meet a fault (default: 0)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the fault draws (default: %(default)s)")
    parser.add_argument("--parent-pid", type=int, default=0, metavar="PID",
                        help="stop once the process PID, which started the service, has ended")
    parser.add_argument("--reset", action="store_true", help="set the data folder up afresh before starting")
    parser.add_argument("--setup-only", action="store_true", help="set the data folder up, then stop")
    parser.add_argument("--dump", action="store_true", help="print what the game reported, then stop")
    parser.add_argument("--json", action="store_true", help="with --dump: print JSON instead of text")
    options = parser.parse_args(arguments)
    if not 0.0 <= options.faults <= 1.0:
        parser.error("--faults takes a share from 0 to 1")
    if not 0 <= options.port <= 65535:
        parser.error("--port takes 0 to 65535")
    return options


def _private_key_body(private_key):
    der = private_key.private_bytes(serialization.Encoding.DER, serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption())
    return base64.b64encode(der).decode("ascii")


def _referenced_files(campaign):
    game = campaign["game"]
    yield game.get("image", "")
    for user in campaign.get("users", []):
        yield user.get("image", "")
    for brand in campaign.get("brands", []):
        yield brand.get("image", "")
    for ad in campaign.get("ads", []):
        yield ad.get("media", "")
        yield ad.get("placeholder", "")
        for offer in ad.get("offers", []):
            yield offer.get("image", "")
    for item in campaign.get("brandedObjects", []):
        yield item.get("model", "")
        yield item.get("texture", "")


def set_up(data_dir, campaign_path, reset=False):
    """Makes the database, the media and the signing keys of a data folder unless it holds them already."""
    data_dir.mkdir(parents=True, exist_ok=True)
    database = data_dir / DATABASE
    if reset:
        for name in (DATABASE, f"{DATABASE}-wal", f"{DATABASE}-shm", CREDENTIALS):
            (data_dir / name).unlink(missing_ok=True)
    if database.exists():
        store = Store(database)
        if store.is_seeded():
            return store
        store.close()
        database.unlink()

    campaign = json.loads(campaign_path.read_text(encoding="utf-8"))
    written = set(media.generate(campaign.get("media", []), data_dir / "media"))
    missing = sorted({name for name in _referenced_files(campaign) if name} - written)
    if missing:
        raise SystemExit(f"{campaign_path}: media named but not described under \"media\": {', '.join(missing)}")
    public_keys = {}
    credentials = []
    for entry in campaign["game"]["apiKeys"]:
        if entry.get("publicKeyFile"):
            public_keys[entry["apiKey"]] = (campaign_path.parent / entry["publicKeyFile"]).read_text("ascii")
            continue
        private_key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
        public_keys[entry["apiKey"]] = private_key.public_key().public_bytes(
            serialization.Encoding.PEM, serialization.PublicFormat.SubjectPublicKeyInfo).decode("ascii")
        credentials.append({"APIKey": entry["apiKey"], "PrivateKey": _private_key_body(private_key),
                            "GameId": campaign["game"]["gameId"]})
    if credentials:
        tls.write_private(data_dir / CREDENTIALS, (json.dumps(credentials[0], indent=2) + "\n").encode("utf-8"))
    temporary = data_dir / f"{DATABASE}.new"
    temporary.unlink(missing_ok=True)
    store = Store(temporary)
    store.seed(campaign, public_keys)
    store.close()
    os.replace(temporary, database)
    return Store(database)


def _write_service_file(path, content):
    temporary = path.with_name(path.name + ".tmp")
    temporary.write_text(json.dumps(content, indent=2) + "\n", encoding="utf-8")
    os.replace(temporary, path)


def serve(options):
    data_dir = options.data_dir.resolve()
    store = set_up(data_dir, options.campaign.resolve(), options.reset)
    certificates = tls.make_certificates(data_dir / "tls")
    try:
        server = ServiceServer(options.port, GraphQLService(store, build_schema()), data_dir / "media",
                               FaultPlan(options.faults, options.seed), tls.server_context(certificates))
    except OSError as problem:
        store.close()
        print(f"Cannot listen on 127.0.0.1:{options.port}: {problem.strerror or problem}", file=sys.stderr)
        return 1
    port_file = (options.port_file or data_dir / SERVICE_FILE).resolve()
    credentials = data_dir / CREDENTIALS
    _write_service_file(port_file, {
        "endpoint": f"{server.base_url}/graphql",
        "port": server.port,
        "caCertFile": str(certificates["ca.pem"]),
        "credentialsFile": str(credentials) if credentials.exists() else "",
        "database": str(data_dir / DATABASE),
        "pid": os.getpid(),
    })
    stopping = threading.Event()

    def stop(signal_number, frame):
        if not stopping.is_set():
            stopping.set()
            threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    if options.parent_pid:
        # A game that died before it could stop the service must not leave it listening.
        def watch_parent():
            while not stopping.wait(0.5):
                if os.getppid() != options.parent_pid:
                    stop(None, None)

        threading.Thread(target=watch_parent, daemon=True).start()
    print(f"VantoroSDK local ad service on {server.base_url}/graphql"
          + (f" (faults on {options.faults:.0%} of requests, seed {options.seed})" if options.faults else ""),
          flush=True)
    try:
        server.serve_forever()
    finally:
        server.wait_for_requests(STOP_WAIT_SECONDS)
        server.server_close()
        port_file.unlink(missing_ok=True)
        store.close()
    return 0


def main(arguments=None):
    options = parse_arguments(sys.argv[1:] if arguments is None else arguments)
    if options.dump:
        database = options.data_dir / DATABASE
        if not database.exists():
            print(f"No service data in {options.data_dir}", file=sys.stderr)
            return 1
        store = Store(database)
        try:
            data = dump.collect(store)
        finally:
            store.close()
        print(json.dumps(data, indent=2, ensure_ascii=False) if options.json else dump.as_text(data))
        return 0
    if options.setup_only:
        set_up(options.data_dir.resolve(), options.campaign.resolve(), options.reset).close()
        return 0
    return serve(options)
