#!/usr/bin/env python3
"""`make web`'s server (hosts/browser/serve.py) over a small folder compressed by the build's
compress_files.py: the .br or .gz copy when the request accepts it, with the file's own type
and Vary; the file itself otherwise; 304 for a matching ETag; nothing outside the folder.
Usage: serve_test.py (exits 1 on a failure)."""
import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BROWSER = os.path.join(HERE, '..', '..', 'hosts', 'browser')
# Compressible bytes (a program is mostly repeated instruction patterns), and bytes that are not.
PROGRAM = b'\0asm\1\0\0\0' + b'\x20\x00\x41\x01\x6a\x21\x00' * 4000
NOISE = os.urandom(3000)


def decoded(body, encoding):
    if encoding == 'br':
        return subprocess.run(['brotli', '-d', '-c'], input=body, capture_output=True, check=True).stdout
    return gzip.decompress(body) if encoding == 'gzip' else body


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.tmp.name, 'site')
        os.makedirs(os.path.join(cls.root, 'icons'))
        files = {'index.wasm': PROGRAM, 'index.html': b'<!doctype html><title>t</title>' * 50,
                 'icons/noise.svg': NOISE}
        for name, data in files.items():
            with open(os.path.join(cls.root, name), 'wb') as f:
                f.write(data)
        with open(os.path.join(cls.tmp.name, 'secret.txt'), 'wb') as f:
            f.write(b'outside the folder')
        os.symlink(os.path.join(cls.tmp.name, 'secret.txt'), os.path.join(cls.root, 'link.txt'))
        subprocess.run([sys.executable, os.path.join(BROWSER, 'compress_files.py'), cls.root, *files], check=True)
        cls.server = subprocess.Popen([sys.executable, os.path.join(BROWSER, 'serve.py'), cls.root, '--port', '0'],
                                      stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()
        cls.port = int(line.rsplit(':', 1)[1].strip('/\n'))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.tmp.cleanup()

    def get(self, path, **headers):
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        connection.request('GET', path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_encodings(self):
        cases = [  # Accept-Encoding, the encoding sent
            ('gzip, deflate, br', 'br'), ('br;q=1.0, gzip;q=0.8', 'br'), ('gzip', 'gzip'),
            ('br;q=0, gzip', 'gzip'), ('identity', None), (None, None)]
        for accept, encoding in cases:
            with self.subTest(accept=accept):
                response, body = self.get('/index.wasm', **({'Accept-Encoding': accept} if accept else {}))
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader('Content-Type'), 'application/wasm')
                self.assertEqual(response.getheader('Content-Encoding'), encoding)
                self.assertEqual(response.getheader('Vary'), 'Accept-Encoding')
                self.assertEqual(int(response.getheader('Content-Length')), len(body))
                self.assertEqual(decoded(body, encoding), PROGRAM)
                if encoding:
                    self.assertLess(len(body), len(PROGRAM) // 10)

    def test_folder_and_types(self):
        response, body = self.get('/', **{'Accept-Encoding': 'br'})
        self.assertEqual((response.status, response.getheader('Content-Type'), response.getheader('Content-Encoding')),
                         (200, 'text/html; charset=utf-8', 'br'))
        # Random bytes do not compress: no copy is written, the file goes as it is, without Vary.
        self.assertFalse(os.path.exists(os.path.join(self.root, 'icons', 'noise.svg.br')))
        response, body = self.get('/icons/noise.svg', **{'Accept-Encoding': 'br, gzip'})
        self.assertEqual((response.status, response.getheader('Content-Encoding'), response.getheader('Vary'), body),
                         (200, None, None, NOISE))

    def test_not_modified(self):
        response, _ = self.get('/index.wasm', **{'Accept-Encoding': 'br'})
        tag = response.getheader('ETag')
        again, body = self.get('/index.wasm', **{'Accept-Encoding': 'br', 'If-None-Match': tag})
        self.assertEqual((again.status, body), (304, b''))
        # The gzip copy is another representation: its own tag.
        other, _ = self.get('/index.wasm', **{'Accept-Encoding': 'gzip', 'If-None-Match': tag})
        self.assertEqual(other.status, 200)

    def test_nothing_outside_the_folder(self):
        for path in ['/../secret.txt', '/icons/../../secret.txt', '/%2e%2e/secret.txt', '/icons/%2E%2E/%2e%2e/secret.txt',
                     '/link.txt', '/missing.wasm', '/icons', '/..%5csecret.txt']:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b'outside the folder', body)


if __name__ == '__main__':
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)
