#!/usr/bin/env python3
"""Loopback HTTP(S) server for the request helpers' tests: one route per behaviour."""
import http.server
import os
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loopback  # noqa: E402

HITS = {}
HITS_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="text/plain", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        size = int(query.get("n", ["0"])[0])
        with HITS_LOCK:
            HITS[url.path] = HITS.get(url.path, 0) + 1
        if self.path.startswith("http://"):  # asked as a proxy
            return self.send_body(200, b"proxied " + self.path.encode())
        route = url.path
        if route == "/page":
            self.send_body(200, b"<html>hello</html>")
        elif route == "/missing":
            self.send_body(404, b"<html>Not Found</html>", "text/html")
        elif route == "/status":
            # An answer with the status asked for and a page of its own.
            code = int(query.get("code", ["500"])[0])
            page = b"" if code == 204 else f"<html>status {code}</html>".encode()
            self.send_body(code, page, "text/html")
        elif route == "/bom":
            self.send_body(200, "\ufeff{\"name\": \"Мир танков\"}".encode("utf-8"))
        elif route == "/onlybom":
            self.send_body(200, b"\xef\xbb\xbf")
        elif route == "/invalid":
            self.send_body(200, b"ok\xff\xc3(\xe2\x82end")
        elif route == "/empty":
            self.send_body(200, b"")
        elif route == "/headers":
            lines = "".join(f"{k}: {v}\n" for k, v in self.headers.items())
            self.send_body(200, lines.encode())
        elif route == "/nolength":
            # Close-delimited, in several pieces so that progress is reported more than once.
            self.send_response(200)
            self.send_header("Connection", "close")
            self.close_connection = True
            self.end_headers()
            for _ in range(4):
                self.wfile.write(b"x" * 50000)
                self.wfile.flush()
                time.sleep(0.02)
        elif route == "/big":
            self.send_body(200, b"b" * size)
        elif route == "/bignolength":
            self.send_body(200, b"b" * size, length=False)
        elif route == "/redirect":
            self.send_response(302)
            self.send_header("Location", "/page")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "/loop":
            self.send_response(302)
            self.send_header("Location", "/loop")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "/tofile":
            self.send_response(302)
            self.send_header("Location", "file:///etc/hostname")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "/hangup":
            self.close_connection = True  # no answer at all
        elif route == "/short":
            # Promises more than it sends, then hangs up.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"partial")
            self.wfile.flush()
            self.close_connection = True
        elif route == "/stall":
            time.sleep(min(float(query.get("s", ["2"])[0]), 5))
            self.send_body(200, b"late")
        elif route.startswith("/drip"):
            # Promises a long body and sends a byte now and then, so that no read time-out
            # ever fires; every path below /drip does it.
            every = float(query.get("every", ["0.2"])[0])
            self.send_response(200)
            self.send_header("Content-Length", "1000000")
            self.end_headers()
            try:
                for _ in range(int(60 / every)):
                    self.wfile.write(b"d")
                    self.wfile.flush()
                    time.sleep(every)
            except OSError:
                pass
            self.close_connection = True
        elif route == "/hits":
            with HITS_LOCK:
                count = HITS.get(query.get("path", [""])[0], 0)
            self.send_body(200, str(count).encode())
        else:
            self.send_body(404, b"no such route")


if __name__ == "__main__":
    loopback.serve(Handler, loopback.arguments())
