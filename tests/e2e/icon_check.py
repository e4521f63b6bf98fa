#!/usr/bin/env python3
"""Checks of the program's icon for window_identity_test.sh; pixels are read with ImageMagick.

  icon_check.py net-wm-icon XPROP_FILE ICON_DIR SIZE...
      XPROP_FILE holds `xprop -notype 32c _NET_WM_ICON` of the frame. Each SIZE must be there,
      pixel for pixel the build's ICON_DIR/SIZExSIZE/apps/sumbrix.png (fully transparent
      pixels match whatever colour they hold).
  icon_check.py count-near PNG X Y W H RRGGBB DISTANCE
      Prints how many pixels of the rectangle lie within DISTANCE of the colour.
"""
import re
import subprocess
import sys


def rgba(png, crop=None):
    """The picture's pixels as (r, g, b, a) tuples, row by row, and its width."""
    args = ["convert", png]
    if crop:
        args += ["-crop", crop, "+repage"]
    size = subprocess.run(args + ["-format", "%w", "info:"], check=True, capture_output=True, text=True).stdout
    raw = subprocess.run(args + ["-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)], int(size)


def icons_of(xprop_text):
    """{size: [argb words]} from xprop's output: width, height, then the pixels, repeated."""
    words = [int(w) for w in re.findall(r"\d+", xprop_text.split("=", 1)[1])] if "=" in xprop_text else []
    icons, i = {}, 0
    while i + 2 <= len(words):
        w, h = words[i], words[i + 1]
        icons[(w, h)] = words[i + 2:i + 2 + w * h]
        i += 2 + w * h
    if i != len(words):
        sys.exit("_NET_WM_ICON ends inside an icon")
    return icons


def net_wm_icon(xprop_file, icon_dir, sizes):
    with open(xprop_file) as f:
        icons = icons_of(f.read())
    print("  _NET_WM_ICON sizes: " + ", ".join(f"{w}x{h}" for w, h in icons))
    failed = False
    for size in (int(s) for s in sizes):
        got = icons.get((size, size))
        if got is None:
            print(f"no {size}x{size} icon in _NET_WM_ICON", file=sys.stderr)
            failed = True
            continue
        want, _ = rgba(f"{icon_dir}/{size}x{size}/apps/sumbrix.png")
        differing = 0
        for word, (r, g, b, a) in zip(got, want):
            mine = (word >> 16 & 255, word >> 8 & 255, word & 255, word >> 24 & 255)
            if mine != (r, g, b, a) and (a != 0 or mine[3] != 0):
                differing += 1
        if len(got) != len(want) or differing:
            print(f"the {size}x{size} icon differs from the installed one in {differing} pixels", file=sys.stderr)
            failed = True
        else:
            print(f"  {size}x{size}: all {len(got)} pixels as the installed icon")
    return 1 if failed else 0


def count_near(png, x, y, w, h, colour, distance):
    want = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    pixels, _ = rgba(png, f"{w}x{h}+{x}+{y}")
    near = sum(1 for p in pixels if sum((p[k] - want[k]) ** 2 for k in range(3)) <= int(distance) ** 2)
    print(near)
    return 0


if __name__ == "__main__":
    if len(sys.argv) >= 5 and sys.argv[1] == "net-wm-icon":
        sys.exit(net_wm_icon(sys.argv[2], sys.argv[3], sys.argv[4:]))
    if len(sys.argv) == 9 and sys.argv[1] == "count-near":
        sys.exit(count_near(sys.argv[2], *sys.argv[3:7], sys.argv[7], sys.argv[8]))
    sys.exit(__doc__)
