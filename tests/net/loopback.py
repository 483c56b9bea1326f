"""Start-up and shutdown shared by the loopback test servers.

A server listens on 127.0.0.1 only, on a free port, and prints "PORT DEADPORT" on its
first line (DEADPORT was free a moment ago and has nobody listening). It stops when its
standard output is closed (the test closes the pipe, or its process ends) or after
--lifetime seconds at the latest.
"""
import argparse
import http.server
import os
import socket
import ssl
import sys
import threading
import time


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def arguments(extra=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=120)
    parser.add_argument("--cert", help="serve HTTPS with this PEM certificate and key")
    if extra:
        extra(parser)
    return parser.parse_args()


def serve(handler, args):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    server.base = "http%s://127.0.0.1:%d" % ("s" if args.cert else "", server.server_address[1])
    print(server.server_address[1], free_port(), flush=True)

    def stop_when_reader_goes():
        deadline = time.monotonic() + args.lifetime
        try:
            while time.monotonic() < deadline:
                time.sleep(0.1)
                sys.stdout.write("\n")
                sys.stdout.flush()
        except (BrokenPipeError, OSError):
            pass
        os._exit(0)

    threading.Thread(target=stop_when_reader_goes, daemon=True).start()
    server.serve_forever()
