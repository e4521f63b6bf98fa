#!/usr/bin/env python3
"""Tells whether a screenshot shows the board: the card backs' red and the panels' blue, counted
as the browser tests count them. Prints the counts; exits 0 when both are there in quantity,
1 when not, 2 when the file is no binary PPM (8 or 16 bits a sample, as ImageMagick writes).

  board_colours.py SHOT.ppm
"""
import sys

RED_MIN, BLUE_MIN = 20000, 3000


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b'P6' or fields[3] not in (b'255', b'65535'):
        raise ValueError('not a binary PPM of 8 or 16 bits a sample')
    width, height = int(fields[1]), int(fields[2])
    if fields[3] == b'255':
        return width, height, data[pos + 1:pos + 1 + 3 * width * height]
    # 16 bits a sample, most significant byte first: the high bytes are the 8-bit values
    return width, height, data[pos + 1:pos + 1 + 6 * width * height:2]


def main():
    try:
        width, height, pixels = read_ppm(sys.argv[1])
    except (OSError, ValueError, IndexError) as e:
        print(f'board_colours.py: {e}', file=sys.stderr)
        return 2
    red = blue = 0
    r, g, b = pixels[0::3], pixels[1::3], pixels[2::3]
    for i in range(width * height):
        if r[i] > 150 and g[i] < 60 and b[i] < 60:
            red += 1
        elif r[i] < 60 and g[i] < 90 and b[i] > 150:
            blue += 1
    print(f'{width}x{height}: {red} px of the card backs\' red, {blue} of the panels\' blue')
    return 0 if red > RED_MIN and blue > BLUE_MIN else 1


if __name__ == '__main__':
    sys.exit(main())
