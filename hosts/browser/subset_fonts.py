#!/usr/bin/env python3
"""The faces of the browser edition cut down to the glyphs the game can draw, and their licences.

Usage: subset_fonts.py OUT_DIR LICENCE_DIR --faces FACE... --texts SOURCE...

The characters kept are printable ASCII and every character of the string and character
literals in the program's sources (SOURCE: the C++ files compiled into the page, and the
generated header with its names). Every text the game draws is a literal, a number or a date
(the clock spells dates in ASCII), so this set covers the board and the print-out; reading the
literals rather than a list kept by hand means a new text can't be forgotten, and a literal
never drawn only costs its glyphs. The board's renderer maps each byte of a text to the code
point of that value, the print-out's browser reads the text as UTF-8: both readings are kept.

Each subset keeps what stb_truetype reads (cmap, glyf/loca or CFF, hmtx, hhea, head, maxp, OS/2
with its Windows ascent and descent, kern unless the browser drops it) and the layout tables the
browser's print-out shapes with; the hinting goes (stb_truetype ignores it). Metrics are checked against the whole face.
Names that the licence reserves (the OFL's Reserved Font Names) are replaced in the subset's
name table, as the OFL asks of a modified font; the renderer finds faces by file name.

LICENCE_DIR gets each face's Debian copyright file, the common licence texts it refers to, and
a README naming them."""
import os
import re
import shutil
import struct
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ESCAPES = {'n': 10, 't': 9, 'r': 13, 'a': 7, 'b': 8, 'f': 12, 'v': 11, '\\': 92, "'": 39, '"': 34, '?': 63}
HEX = re.compile(r'[0-9a-fA-F]+')
OCTAL = re.compile(r'[0-7]{1,3}')


def literals(source):
    """The bytes of each string and character literal in C++ source text (UTF-8), comments and
    digit separators (1'000) aside."""
    out = []
    i, n = 0, len(source)
    word = ''
    while i < n:
        c = source[i]
        if source.startswith('//', i):
            i = source.find('\n', i)
            i = n if i < 0 else i
            word = ''
            continue
        if source.startswith('/*', i):
            i = source.find('*/', i + 2)
            i = n if i < 0 else i + 2
            word = ''
            continue
        if c.isalnum() or c == '_':
            word += c
            i += 1
            continue
        if c == "'" and word and word not in ('L', 'u', 'U', 'u8'):
            i += 1   # a digit separator
            continue
        if c == '"' and word.endswith('R') and word[:-1] in ('', 'L', 'u', 'U', 'u8'):
            end = source.index('(', i)
            close = ')' + source[i + 1:end] + '"'
            stop = source.index(close, end)
            out.append(source[end + 1:stop].encode())
            i = stop + len(close)
            word = ''
            continue
        word = ''
        if c in '"\'':
            value = bytearray()
            i += 1
            while i < n and source[i] not in (c, '\n'):   # a literal ends on its line
                if source.startswith('\\\n', i):
                    i += 2
                elif source[i] == '\\':
                    e = source[i + 1]
                    if e == 'x':
                        m = HEX.match(source, i + 2)
                        value.append(int(m.group(), 16) & 0xFF)
                        i += 2 + len(m.group())
                    elif e in '01234567':
                        m = OCTAL.match(source, i + 1)
                        value.append(int(m.group(), 8) & 0xFF)
                        i += 1 + len(m.group())
                    elif e in 'uU':
                        size = 4 if e == 'u' else 8
                        value += chr(int(source[i + 2:i + 2 + size], 16)).encode()
                        i += 2 + size
                    else:
                        value.append(ESCAPES.get(e, ord(e)))
                        i += 2
                else:
                    value += source[i].encode()
                    i += 1
            out.append(bytes(value))
        i += 1
    return out


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding='utf-8') as f:
            for text in literals(f.read()):
                chars.update(chr(b) for b in text)                           # the board's reading
                chars.update(text.decode('utf-8', errors='ignore'))          # the print-out's
    return sorted(c for c in chars if c.isprintable())


def package_of(path):
    owner = subprocess.run(['dpkg-query', '-S', path], capture_output=True, text=True, check=True).stdout
    return owner.split(':')[0]


def reserved_names(copyright_text):
    """The OFL's Reserved Font Names a copyright file declares ("with Reserved Font Name X",
    "with Reserved Font A, B and C")."""
    names = []
    for m in re.finditer(r'with Reserved Font (?:Names? )?([^.\n]+)', copyright_text):
        names += [n.strip() for n in re.split(r',|\band\b', m.group(1)) if n.strip()]
    return names


def rename(font, reserved):
    for record in font['name'].names:
        if record.nameID in (0, 7, 13, 14):   # the notices and the licence stay as written
            continue
        text = record.toUnicode()
        for name in reserved:
            text = text.replace(name, 'Sumbrix')
        record.string = text


def kern_overflows(font):
    """True when a kern subtable holds more pairs than its 16-bit length can span (Open Sans's
    18,694). Browsers' font sanitizer drops such a table, so the browser draws the whole face
    unkerned; the subset leaves the table out, or the print-out would be kerned as it never was
    (the board's renderer does not kern)."""
    if 'kern' not in font.reader:
        return False
    raw = font.reader['kern']
    version, count = struct.unpack('>HH', raw[:4])
    offset = 4
    for _ in range(count if version == 0 else 0):
        _, length, coverage = struct.unpack('>HHH', raw[offset:offset + 6])
        if coverage >> 8 == 0 and 14 + 6 * struct.unpack('>H', raw[offset + 6:offset + 8])[0] > 0xFFFF:
            return True
        offset += length
    return False


def metrics(font):
    os2, hhea, head = font['OS/2'], font['hhea'], font['head']
    return (os2.usWinAscent, os2.usWinDescent, os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap,
            hhea.ascent, hhea.descent, hhea.lineGap, head.unitsPerEm)


def main():
    out_dir, licence_dir = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    faces = args[args.index('--faces') + 1:args.index('--texts')]
    texts = args[args.index('--texts') + 1:]
    chars = characters(texts)
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(licence_dir, exist_ok=True)
    readme = ['The faces in index.data.js are subsets of these Debian packages\' fonts: only the glyphs of',
              'printable ASCII and the program\'s texts, without hinting; names a licence reserves are',
              'replaced by "Sumbrix". Each package\'s copyright file is here, with the licence texts it',
              'refers to.', '']
    copied = set()
    for face in faces:
        options = subset.Options()
        options.hinting = False
        options.notdef_outline = True   # a character the face lacks draws its box, as before
        options.name_IDs = ['*']
        options.name_languages = ['*']
        options.layout_features = ['*']
        options.drop_tables += ['FFTM']   # FontForge's time stamps
        font = TTFont(face)
        options.legacy_kern = not kern_overflows(font)
        before = metrics(font)
        missing = [c for c in chars if ord(c) not in font.getBestCmap()]
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[ord(c) for c in chars])
        subsetter.subset(font)
        if metrics(font) != before:
            sys.exit('subset_fonts.py: the subset of %s changed its metrics' % face)
        package = package_of(face)
        copyright_file = '/usr/share/doc/%s/copyright' % package
        with open(copyright_file, encoding='utf-8') as f:
            copyright_text = f.read()
        reserved = reserved_names(copyright_text)
        rename(font, reserved)
        font.save(os.path.join(out_dir, os.path.basename(face)))
        files = [package + '.copyright']
        if package not in copied:
            shutil.copyfile(copyright_file, os.path.join(licence_dir, package + '.copyright'))
        for common in sorted(set(re.findall(r'/usr/share/common-licenses/([\w.+-]+)', copyright_text))):
            shutil.copyfile('/usr/share/common-licenses/' + common, os.path.join(licence_dir, common))
            files.append(common)
        copied.add(package)
        readme.append('%s (%s): %s%s' % (face, package, ', '.join(files),
                                          '; reserved names replaced: ' + ', '.join(reserved) if reserved else ''))
        if missing:
            readme.append('  not in the face (drawn as its box): ' + ''.join(missing))
    readme.append('')
    readme.append('Characters kept: ' + ''.join(chars))
    with open(os.path.join(licence_dir, 'README'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(readme) + '\n')


if __name__ == '__main__':
    main()
