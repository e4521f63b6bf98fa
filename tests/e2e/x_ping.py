#!/usr/bin/env python3
"""Waits until a Qt program's event loop has run: the end-to-end tests' sign that the game's
handler has returned (a wheel spin or a sound that blocks it) and that it has taken every X
event sent to it before.

  x_ping.py WINDOW [SECONDS [COUNT]]

Sends COUNT (2 unless given) _NET_WM_PING messages to WINDOW on $DISPLAY, each after the
answer to the one before. Qt answers a ping from its main thread, while it handles X events,
never while a handler blocks it; two in a row also let it paint what the events before the
first asked for (Qt paints from posted events, handled in the loop's next round). Exits 0 once
answered, 1 when SECONDS (10 unless given) pass first, 2 when the display or window is not
there.

Only the standard library and libX11, through ctypes: the test machines have no python3-xlib.
"""
import ctypes
import ctypes.util
import os
import select
import sys
import time

CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY_MASK = 1 << 17


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def main(argv):
    if len(argv) < 2 or len(argv) > 4:
        sys.exit(__doc__)
    window = int(argv[1], 0)
    deadline = time.monotonic() + (float(argv[2]) if len(argv) > 2 else 10.0)
    count = int(argv[3]) if len(argv) > 3 else 2

    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XSendEvent.restype = ctypes.c_int
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XSetErrorHandler.argtypes = [ctypes.c_void_p]

    dpy = x.XOpenDisplay(None)
    if not dpy:
        print("x_ping.py: cannot open the display", file=sys.stderr)
        return 2
    errors = []
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: errors.append(1) or 0)
    x.XSetErrorHandler(handler)
    root = x.XDefaultRootWindow(dpy)
    protocols = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ping = x.XInternAtom(dpy, b"_NET_WM_PING", 0)
    # Qt sends its answer to the root window, for clients that listen for its structure.
    x.XSelectInput(dpy, root, STRUCTURE_NOTIFY_MASK)
    fd = x.XConnectionNumber(dpy)

    # Tokens of this run only: an answer to an earlier run's ping may still come.
    base = (os.getpid() & 0xFFFFFF) << 4
    for token in range(base + 1, base + count + 1):
        ev = Event()
        ev.xclient.type = CLIENT_MESSAGE
        ev.xclient.window = window
        ev.xclient.message_type = protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = ping
        ev.xclient.data[1] = token
        ev.xclient.data[2] = window
        x.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))
        x.XSync(dpy, 0)
        if errors:
            print(f"x_ping.py: no window {argv[1]}", file=sys.stderr)
            return 2
        answered = False
        while not answered:
            while x.XPending(dpy):
                got = Event()
                x.XNextEvent(dpy, ctypes.byref(got))
                c = got.xclient
                if (got.type == CLIENT_MESSAGE and c.message_type == protocols and c.data[0] == ping
                        and c.data[1] == token and c.data[2] == window):
                    answered = True
            if answered:
                break
            left = deadline - time.monotonic()
            if left <= 0:
                return 1
            select.select([fd], [], [], min(left, 0.1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
