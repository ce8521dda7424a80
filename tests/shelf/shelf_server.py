#!/usr/bin/env python3
"""A local shelf service over HTTPS, for the shelf tests and for trying the shelf by hand.

    shelf_server.py WORKDIR [--scenario DIR] [--port N] [--announce]

Makes a test certificate authority (WORKDIR/ca.pem) and a certificate for 127.0.0.1 with
openssl, copies the scenario's files into WORKDIR/www, listens on 127.0.0.1 and prints
"READY <port>". It answers

  /shelf/v3/ios/metadata.<language>.json  {"root": "<base>/files", "md5": MD5 of www/shelf.json}
  /files/<name>                           the file www/<name>

A scenario's shelf.json may leave out its "md5" object: it is then filled in from the files.
Every request is appended to WORKDIR/requests.log as "<method> <path>". WORKDIR/faults.json,
read at every request, makes the server misbehave on purpose:

  {"status":   {"<path>": 404, ...},              answer with that status
   "redirect": {"<path>": "<location>", ...},     answer 302 to the location
   "body":     {"<path>": "<text>", ...},         answer 200 with that text instead
   "delay":    {"<path>": <seconds>, ...},        wait that long before answering
   "metadata": {"<member>": <value or null>}}     change (null: drop) members of the metadata

It exits when its standard input closes, so it never outlives the test that started it.
"""
import argparse
import hashlib
import http.server
import json
import os
import shutil
import ssl
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "network"))
from https_test_server import make_certificates  # noqa: E402

METADATA_PREFIX = "/shelf/v3/ios/metadata."


def md5_of(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def prepare_scenario(scenario, root):
    """Copies the scenario and completes its list's "md5" object when it has none."""
    for name in os.listdir(scenario):
        source = os.path.join(scenario, name)
        if os.path.isfile(source):
            shutil.copyfile(source, os.path.join(root, name))
    listing = os.path.join(root, "shelf.json")
    if not os.path.exists(listing):
        return
    with open(listing, encoding="utf-8") as f:
        shelf = json.load(f)
    if "md5" in shelf:
        return
    names = [shelf.get("badge", "")]
    for app in shelf.get("apps", []):
        names += [app.get("icon", ""), app.get("banner", "")]
    shelf["md5"] = {n: md5_of(os.path.join(root, n)) for n in names if n and os.path.exists(os.path.join(root, n))}
    with open(listing, "w", encoding="utf-8") as f:
        json.dump(shelf, f, indent=1, ensure_ascii=False)


class Handler(http.server.BaseHTTPRequestHandler):
    workdir = ""
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def answer(self, code, body, headers=()):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def faults(self):
        try:
            with open(os.path.join(self.workdir, "faults.json"), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def record(self, path):
        with self.lock, open(os.path.join(self.workdir, "requests.log"), "a", encoding="utf-8") as f:
            f.write("%s %s\n" % (self.command, path))

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        self.record(path)
        faults = self.faults()
        time.sleep(float(faults.get("delay", {}).get(path, 0)))
        if path in faults.get("status", {}):
            code = int(faults["status"][path])
            self.answer(code, b"status %d" % code)
        elif path in faults.get("redirect", {}):
            self.answer(302, b"", [("Location", faults["redirect"][path])])
        elif path in faults.get("body", {}):
            self.answer(200, faults["body"][path].encode("utf-8"))
        elif path.startswith(METADATA_PREFIX) and path.endswith(".json"):
            self.metadata(faults.get("metadata", {}))
        elif path.startswith("/files/"):
            self.file(path[len("/files/"):])
        else:
            self.answer(404, b"not found")

    do_HEAD = do_GET

    def metadata(self, changes):
        host, port = self.server.server_address[:2]
        listing = os.path.join(self.workdir, "www", "shelf.json")
        reply = {"root": "https://%s:%d/files" % (host, port),
                 "md5": md5_of(listing) if os.path.exists(listing) else ""}
        for member, value in changes.items():
            if value is None:
                reply.pop(member, None)
            else:
                reply[member] = value
        self.answer(200, json.dumps(reply).encode("utf-8"), [("Content-Type", "application/json")])

    def file(self, name):
        root = os.path.join(self.workdir, "www")
        path = os.path.realpath(os.path.join(root, urllib.parse.unquote(name)))
        if not path.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(path):
            self.answer(404, b"not found")
            return
        with open(path, "rb") as f:
            self.answer(200, f.read())


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes are what some tests are about


def exit_when_parent_goes():
    sys.stdin.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser(description="Local shelf service over HTTPS.")
    parser.add_argument("workdir")
    parser.add_argument("--scenario", help="folder with shelf.json and its images")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--announce", action="store_true", help="print how to point the game here")
    args = parser.parse_args()
    workdir = os.path.abspath(args.workdir)
    root = os.path.join(workdir, "www")
    os.makedirs(root, exist_ok=True)
    if args.scenario:
        prepare_scenario(args.scenario, root)
    cert, key = make_certificates(workdir)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    Handler.workdir = workdir
    server = Server(("127.0.0.1", args.port), Handler)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    port = server.server_address[1]
    if not args.announce:
        threading.Thread(target=exit_when_parent_goes, daemon=True).start()
    print("READY %d" % port, flush=True)
    if args.announce:
        print("Start the game with:\n  make run ARGS=\"--shelf-service https://127.0.0.1:%d --shelf-ca %s\"\n"
              "Stop this server with Ctrl-C." % (port, os.path.join(workdir, "ca.pem")), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
