#!/usr/bin/env python3
"""Writes each of the page's files compressed beside it, FILE.gz (gzip -9) and FILE.br (brotli
-q 11, Debian's `brotli`), for hosts that send a precompressed copy when the browser accepts it
(nginx's gzip_static and brotli_static, serve.py). A copy that would not be smaller is not
written (and an older one is removed), so a host never sends more than the file.
Usage: compress_files.py FOLDER FILE..."""
import gzip
import os
import shutil
import subprocess
import sys

folder, names = sys.argv[1], sys.argv[2:]
brotli = shutil.which('brotli')
if not brotli:
    sys.exit('compress_files.py: the brotli command is missing (Debian: brotli)')


def keep_if_smaller(path, copy):
    if os.path.getsize(copy) >= os.path.getsize(path):
        os.remove(copy)


for name in names:
    path = os.path.join(folder, name)
    with open(path, 'rb') as f:
        data = f.read()
    with open(path + '.gz', 'wb') as f:
        # mtime 0 and no name: the same file gives the same bytes.
        with gzip.GzipFile(filename='', mode='wb', fileobj=f, compresslevel=9, mtime=0) as z:
            z.write(data)
    keep_if_smaller(path, path + '.gz')
    subprocess.run([brotli, '-f', '-q', '11', '-o', path + '.br', path], check=True)
    keep_if_smaller(path, path + '.br')
