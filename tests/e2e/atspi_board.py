#!/usr/bin/python3
"""The game's board as a screen reader finds it on the AT-SPI bus (the session bus of the
environment): the end-to-end tests' reader.

  atspi_board.py wait SECONDS EXPRESSION   waits until EXPRESSION holds of the board, then prints
                                           the board (one part a line); exits 1 with the last
                                           board printed when SECONDS pass first
  atspi_board.py listen FILE               writes the board's events to FILE, a line each, until
                                           SIGTERM: "<event type>|<role>|<name>|<detail>" (focus,
                                           showing, children; not text changes)

EXPRESSION is Python over the board, read afresh each try (every 0.2 s):
  value(NAME)     the text of the part named NAME ("" when it shows nothing; None when there is
                  no such part)
  focused()       the name of the part the keyboard's cursor is on ("" when none)
  names           the parts' names in reading order
  board           the board itself: name, role
  parts           dicts of name, role, text, description, states, extents (screen x, y, w, h)

Only the system's python3-pyatspi (GObject introspection of libatspi); nothing is cached
between tries.
"""
import os
import signal
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

BOARD_NAME = "Sumbrix"


def find_board():
    """The game's board: the object named after the game with children, in the sumbrix app."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or (app.name or "").lower() != "sumbrix":
            continue
        try:
            app.set_cache_mask(Atspi.Cache.NONE)
            app.clear_cache()
        except Exception:
            pass
        stack = [app]
        while stack:
            node = stack.pop()
            try:
                if node.name == BOARD_NAME and node.childCount > 1 and node.getRoleName() != "frame":
                    return node
                stack.extend(c for c in node if c is not None)
            except Exception:
                continue
    return None


def part_of(child):
    states = child.getState()
    flags = [n for n, s in (("focused", pyatspi.STATE_FOCUSED), ("focusable", pyatspi.STATE_FOCUSABLE),
                            ("showing", pyatspi.STATE_SHOWING), ("visible", pyatspi.STATE_VISIBLE))
             if states.contains(s)]
    try:
        text = child.queryText()
        shown = text.getText(0, text.characterCount)
    except NotImplementedError:
        shown = None
    try:
        ext = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = [ext.x, ext.y, ext.width, ext.height]
    except NotImplementedError:
        extents = None
    return {"name": child.name, "role": child.getRoleName(), "text": shown,
            "description": child.description, "states": flags, "extents": extents}


def read():
    board = find_board()
    if board is None:
        return None, []
    return board, [part_of(c) for c in board if c is not None]


def show(board, parts, out=sys.stdout):
    if board is None:
        print("(no board on the bus)", file=out)
        return
    print("board: %r %s, %d children" % (board.name, board.getRoleName(), len(parts)), file=out)
    for p in parts:
        print("  %-12s %-28r text=%r desc=%r %s %s" % (p["role"], p["name"], p["text"], p["description"],
                                                     ",".join(p["states"]), p["extents"]), file=out)


def wait(seconds, expression):
    end = time.monotonic() + seconds
    board, parts, error = None, [], None
    while True:
        try:
            board, parts = read()
            if board is not None:
                def value(name):
                    for p in parts:
                        if p["name"] == name:
                            return p["text"] if p["text"] is not None else ""
                    return None

                def focused():
                    for p in parts:
                        if "focused" in p["states"]:
                            return p["name"]
                    return ""

                env = {"value": value, "focused": focused, "names": [p["name"] for p in parts],
                       "parts": parts, "board": {"name": board.name, "role": board.getRoleName()}}
                if eval(expression, env):
                    show(board, parts)
                    return 0
        except Exception as e:  # the board changing under the reader: try again
            error = e
        if time.monotonic() >= end:
            print("not within %s s: %s" % (seconds, expression), file=sys.stderr)
            if error is not None:
                print("last error: %r" % error, file=sys.stderr)
            show(board, parts, sys.stderr)
            return 1
        time.sleep(0.2)


def listen(path):
    out = open(path, "a", buffering=1)

    # A part's words are asked of the game when its event comes; while the wheel spins the game
    # answers nothing for up to three seconds, longer than the bus waits for an answer, so the
    # question is asked again until the spin is over (the game keeps the words that long).
    def describe(source):
        for _ in range(30):
            try:
                return source.getRoleName(), source.name
            except Exception:
                time.sleep(0.5)
        return "?", "?"

    def record(event):
        role, name = describe(event.source)
        detail = event.any_data if isinstance(event.any_data, (str, int)) else ""
        if event.type.startswith("object:state-changed"):
            detail = event.detail1
        out.write("%s|%s|%s|%s\n" % (event.type, role, name, detail))

    # Not the values' text changes: the countdown changes every 60 ms, and each event is read
    # back from the game, which would leave the listener ever further behind on a busy machine.
    types = ["focus:", "object:state-changed:focused", "object:state-changed:showing", "object:children-changed"]
    pyatspi.Registry.registerEventListener(record, *types)
    signal.signal(signal.SIGTERM, lambda *_: pyatspi.Registry.stop())
    out.write("listening\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "wait":
        sys.exit(wait(float(sys.argv[2]), sys.argv[3]))
    if len(sys.argv) == 3 and sys.argv[1] == "listen":
        listen(sys.argv[2])
        sys.exit(0)
    print(__doc__, file=sys.stderr)
    sys.exit(2)
