#!/usr/bin/env python3
"""Writes a file's bytes as a script that hands them to the program's loader, for a page opened
from a folder (file:), which may load scripts but fetch nothing. One character a byte (0x80 and up as two
UTF-8 bytes) in a string literal: gzip'd, 5 to 15 % more than the bytes themselves, where base64
costs 30 %.
Usage: bytes_as_script.py wasm|data|late INPUT OUTPUT"""
import sys

kind, source, target = sys.argv[1], sys.argv[2], sys.argv[3]
with open(source, 'rb') as f:
    data = f.read()
escapes = {0x5C: '\\\\', 0x22: '\\"', 0x0A: '\\n', 0x0D: '\\r', 0x00: '\\x00'}
literal = '"' + ''.join(escapes.get(b, chr(b)) for b in data) + '"'
# sumbrixBytes (index.html) turns the literal back into bytes.
if kind == 'wasm':
    text = 'Module.wasmBinary = sumbrixBytes(%s, %d);\n' % (literal, len(data))
elif kind == 'data':
    text = ('var sumbrixData = sumbrixBytes(%s, %d);\n'
            'Module.getPreloadedPackage = function () { return sumbrixData.buffer; };\n') % (literal, len(data))
elif kind == 'late':
    text = 'var sumbrixLate = sumbrixBytes(%s, %d);\n' % (literal, len(data))
else:
    sys.exit('bytes_as_script.py: the kind is wasm, data or late')
with open(target, 'w', encoding='utf-8') as f:
    f.write('\ufeff')   # a byte order mark: read as UTF-8 whatever the server says
    f.write(text)
