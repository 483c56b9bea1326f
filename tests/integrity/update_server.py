#!/usr/bin/env python3
"""A fake game update server on loopback.

Serves the files of --root; an integrity-check request gets answers/<group>.xml, the group
chosen by the *_check_version parameter, with "{base}" replaced by this server's address.
GET /_log lists every request received before it, one path per line.
"""
import http.server
import os
import sys
import threading
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "net"))
import loopback  # noqa: E402

LOG = []
LOG_LOCK = threading.Lock()
GROUPS = ("client", "locale", "sdcontent", "hdcontent")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, *args):
        pass

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/_log":
            with LOG_LOCK:
                return self.reply(200, "\n".join(LOG).encode())
        with LOG_LOCK:
            LOG.append(self.path)
        if url.path == "/api/v2/integrity_check/":
            query = urllib.parse.parse_qs(url.query)
            group = next((g for g in GROUPS if g + "_check_version" in query), "none")
            name = os.path.join(self.root, "answers", group + ".xml")
        else:
            name = os.path.normpath(os.path.join(self.root, url.path.lstrip("/")))
            if not name.startswith(os.path.abspath(self.root)):
                return self.reply(403, b"outside the root")
        if not os.path.isfile(name):
            return self.reply(404, b"<html>404 Not Found</html>")
        with open(name, "rb") as f:
            body = f.read()
        if name.endswith(".xml"):
            body = body.replace(b"{base}", self.server.base.encode())
        self.reply(200, body)


if __name__ == "__main__":
    args = loopback.arguments(lambda p: p.add_argument("--root", required=True))
    Handler.root = os.path.abspath(args.root)
    loopback.serve(Handler, args)
