#!/usr/bin/env python3
"""A small web server for the update check tests, on 127.0.0.1 only.

Serves the files of the folder named as its argument, and these paths:
  /status/<code>/<path>   the file, with that status code
  /unsized/<path>         the file without a length, ended by closing the connection
  /slow/<path>            the file at one byte per second
  /stall/<path>           the headers, then nothing
  /endless<anything>      a body without a length that never ends
  /redirect/<n>/<path>    n redirects in a row, then the file
  /redirect-to?<address>  one redirect to address

With --tls it speaks https with a self-signed certificate that no client should trust;
its copy in the served folder, tls-certificate.pem, lets a test trust it.

Every request path is appended to "requests.log" in the folder.

Prints "PORT <n>" once it listens. Ends by itself when its standard input closes or
after --lifetime seconds, whichever comes first.
"""

import argparse
import http.server
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."

    def log_message(self, *args):
        pass

    def file_bytes(self, path):
        full = os.path.join(self.folder, path.lstrip("/"))
        if not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    def send_file(self, path, status=200, sized=True):
        body = self.file_bytes(path)
        if body is None:
            self.send_error(404)
            return
        self.send_response(status)
        if sized:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        body = b"moved elsewhere\n"  # must never reach the caller's body
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(self.folder, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        parts = self.path.split("/")
        if self.path.startswith("/status/"):
            self.send_file("/".join(parts[3:]), status=int(parts[2]))
        elif self.path.startswith("/unsized/"):
            self.send_file("/".join(parts[2:]), sized=False)
        elif self.path.startswith("/slow/") or self.path.startswith("/stall/"):
            body = self.file_bytes("/".join(parts[2:])) or b""
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for byte in body if parts[1] == "slow" else []:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    time.sleep(1)
                time.sleep(30)
            except OSError:
                pass  # the client gave up, as it should
        elif self.path.startswith("/endless"):
            self.send_response(200)
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"[MKSUMW.exe]\r\nRelease=6\r\n" * 64)
            except OSError:
                pass  # the client gave up, as it should
        elif self.path.startswith("/redirect/"):
            count = int(parts[2])
            rest = "/".join(parts[3:])
            self.redirect(f"/redirect/{count - 1}/{rest}" if count > 1 else "/" + rest)
        elif self.path.startswith("/redirect-to?"):
            self.redirect(urllib.parse.unquote(self.path.split("?", 1)[1]))
        else:
            self.send_file(self.path)


def self_signed_context(served):
    with tempfile.TemporaryDirectory() as folder:
        key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                        "-keyout", key, "-out", cert, "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        shutil.copyfile(cert, os.path.join(served, "tls-certificate.pem"))
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--tls", action="store_true")
    args = parser.parse_args()
    Handler.folder = args.folder
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.tls:
        server.socket = self_signed_context(args.folder).wrap_socket(server.socket, server_side=True)

    def stop_when_stdin_closes():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
