#!/usr/bin/env python3
"""A small HTTPS file server for tests: serves a folder on 127.0.0.1 with a given certificate.

usage: servidor_https.py FOLDER PORT CERT KEY
"""
import functools
import http.server
import ssl
import sys

folder, port, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("ready", flush=True)
server.serve_forever()
