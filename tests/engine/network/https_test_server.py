#!/usr/bin/env python3
"""HTTPS server for the network tests and benchmarks.

Makes a test certificate authority and a server certificate for 127.0.0.1 with openssl,
serves <workdir>/www on a free port of 127.0.0.1 and prints "READY <port>" once it listens.
Besides plain files it has endpoints that misbehave on purpose:

  /status/<code>            answers <code> with a short body
  /slow?seconds=S           waits S seconds, then answers 200
  /truncated                promises 1000 bytes, sends 100 and hangs up
  /drip?bytes=N&seconds=S   sends N bytes in ten pieces spread over S seconds
  /echo                     any method: answers "<method>\n<X-Test header>\n<body>"
  /redirect?to=URL          302 to URL

It exits when its standard input closes, so it never outlives the test that started it.
"""
import argparse
import http.server
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

EC_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_authority(workdir, name):
    key = os.path.join(workdir, name + "-key.pem")
    cert = os.path.join(workdir, name + ".pem")
    openssl("req", "-x509", *EC_KEY, "-keyout", key, "-out", cert, "-days", "2",
            "-subj", "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, cert


def make_certificates(workdir):
    """ca.pem signs the server's certificate; other-ca.pem is a stranger to it."""
    ca_key, ca_cert = make_authority(workdir, "ca")
    make_authority(workdir, "other-ca")
    key = os.path.join(workdir, "server-key.pem")
    request = os.path.join(workdir, "server.csr")
    cert = os.path.join(workdir, "server.pem")
    extensions = os.path.join(workdir, "server.ext")
    with open(extensions, "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-new", *EC_KEY, "-keyout", key, "-out", request, "-subj", "/CN=127.0.0.1")
    openssl("x509", "-req", "-in", request, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial",
            "-out", cert, "-days", "2", "-extfile", extensions)
    return cert, key


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, code, body, headers=()):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        if url.path.startswith("/status/"):
            code = int(url.path[len("/status/"):])
            self.answer(code, b"status %d" % code)
        elif url.path == "/slow":
            time.sleep(float(query.get("seconds", "5")))
            self.answer(200, b"slow")
        elif url.path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            self.close_connection = True
        elif url.path == "/drip":
            self.drip(int(query.get("bytes", "1000")), float(query.get("seconds", "1")))
        elif url.path == "/redirect":
            self.answer(302, b"", [("Location", query["to"])])
        elif url.path == "/echo":
            self.echo()
        else:
            super().do_GET()

    def drip(self, size, seconds):
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        piece = max(1, size // 10)
        sent = 0
        while sent < size:
            count = min(piece, size - sent)
            self.wfile.write(b"d" * count)
            self.wfile.flush()
            sent += count
            time.sleep(seconds / 10)

    def echo(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        reply = b"%s\n%s\n%s" % (self.command.encode(), self.headers.get("X-Test", "").encode(), body)
        self.answer(200, reply)

    do_POST = do_PUT = do_DELETE = echo


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped clients are what some tests are about


def exit_when_parent_goes():
    sys.stdin.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("workdir")
    workdir = parser.parse_args().workdir
    root = os.path.join(workdir, "www")
    os.makedirs(root, exist_ok=True)
    cert, key = make_certificates(workdir)

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = Server(("127.0.0.1", 0), lambda *a: Handler(*a, directory=root))
    # The handshake runs in each request's thread, so a client that never finishes it
    # cannot hold up the others.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    threading.Thread(target=exit_when_parent_goes, daemon=True).start()
    print("READY %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
