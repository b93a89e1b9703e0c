#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 only: `serve-web.py DIR [PORT]`. PORT 0 picks a free port.
Prints the address once it listens ("serving DIR at http://127.0.0.1:PORT/"), then serves until
stopped. No caching, so a rebuilt page is what the next reload gets."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # a page load is a dozen requests; the address line says enough


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve-web.py DIR [PORT]")
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot listen on 127.0.0.1:{port}: {error.strerror} (try PORT=...)")
    print(f"serving {folder} at http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
