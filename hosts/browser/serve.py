#!/usr/bin/env python3
"""Serves the page's folder on localhost as a static host that compresses does: a file's .br or
.gz copy beside it (compress_files.py writes them) when the request accepts that encoding, with
Content-Encoding, the file's own Content-Type (application/wasm, so the program is compiled while
it downloads) and Vary: Accept-Encoding; ETag and Last-Modified, 304 when they match. Only files
inside the folder are served: a path with `..`, or one that leads out through a symlink, is 404.

Usage: serve.py FOLDER [--port 8000] [--bind 127.0.0.1]"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
    '.ttf': 'font/ttf', '.otf': 'font/otf', '.css': 'text/css; charset=utf-8', '.txt': 'text/plain; charset=utf-8',
}
# The encodings in the order they are preferred, with the suffix of their copies.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The encodings an Accept-Encoding header takes (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for param in params.split(';'):
            key, _, value = param.strip().partition('=')
            if key == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    root = ''              # the folder served, resolved
    protocol_version = 'HTTP/1.1'
    server_version = 'sumbrix-serve'
    sys_version = ''

    def inside(self, path):
        """The file at `path` if it is a regular file whose real path is inside the folder."""
        real = os.path.realpath(path)
        if os.path.commonpath([real, self.root]) != self.root or not os.path.isfile(real):
            return None
        return real

    def file(self):
        """The requested file's path inside the folder, or None (404)."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = path.split('/')
        if not path.startswith('/') or '..' in parts or '\\' in path or '\0' in path:
            return None
        name = os.path.join(self.root, *[p for p in parts if p])
        if path.endswith('/'):
            name = os.path.join(name, 'index.html')
        return self.inside(name)

    def do_HEAD(self):
        self.do_GET(body=False)

    def do_GET(self, body=True):
        source = self.file()
        if source is None:
            self.send_error(404)
            return
        headers = {'Content-Type': TYPES.get(os.path.splitext(source)[1], 'application/octet-stream')}
        copies = [(name, self.inside(source + suffix)) for name, suffix in ENCODINGS]
        copies = [(name, path) for name, path in copies if path]
        if copies:
            headers['Vary'] = 'Accept-Encoding'
        takes = accepted(self.headers.get('Accept-Encoding'))
        encoding, sent = next(((name, path) for name, path in copies if name in takes), ('', source))
        if encoding:
            headers['Content-Encoding'] = encoding
        stat = os.stat(sent)
        headers['ETag'] = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, '-' + encoding if encoding else '')
        headers['Last-Modified'] = email.utils.formatdate(stat.st_mtime, usegmt=True)
        # Asked again each time (a new build must be seen at once), answered with 304 if unchanged.
        headers['Cache-Control'] = 'no-cache'
        if self.headers.get('If-None-Match') == headers['ETag']:
            self.send_response(304)
            for key, value in headers.items():
                if key != 'Content-Type':
                    self.send_header(key, value)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
        self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if body:
            with open(sent, 'rb') as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def log_message(self, fmt, *args):
        if os.environ.get('SUMBRIX_SERVE_LOG'):
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description='Serve the page folder with its precompressed copies.')
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    # The port chosen when asked for 0, for a test to read.
    print('serving %s on http://%s:%d/' % (Handler.root, args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
