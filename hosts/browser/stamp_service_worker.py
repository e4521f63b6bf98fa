#!/usr/bin/env python3
"""The service worker of the build: the template with the page's files (relative to the build
folder) and a hash of their names and contents, which names the worker's cache.
Usage: stamp_service_worker.py TEMPLATE OUTPUT BUILD_DIR FILE..."""
import hashlib
import json
import os
import sys

template, output, folder, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
digest = hashlib.sha256()
for name in files:
    with open(os.path.join(folder, name), 'rb') as f:
        data = f.read()
    digest.update(b'%s\0%d\0' % (name.encode(), len(data)))
    digest.update(data)
with open(template, encoding='utf-8') as f:
    text = f.read()
text = text.replace('/* @FILES@ */ []', json.dumps(files)).replace('@VERSION@', digest.hexdigest()[:16])
with open(output, 'w', encoding='utf-8') as f:
    f.write(text)
