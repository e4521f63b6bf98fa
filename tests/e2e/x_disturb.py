#!/usr/bin/env python3
"""Disturbs a window while its program sleeps in a handler, faster than starting xdotool then
would allow: connected to the X server and started beforehand, it waits for the sleep and then
sends every request at once.

  x_disturb.py PID WINDOW W H COVER X Y [SECONDS]

Waits (SECONDS, 5 unless given) until the main thread of PID sleeps inside a handler (the
kernel has it in hrtimer_nanosleep, as during the set-end sound), then on $DISPLAY unmaps and
maps WINDOW again, maps the window COVER at X,Y (the server paints its background as it maps
it) and unmaps it, resizes WINDOW to 800x600 and back to WxH, and waits for the server to have
done it all. Exits 0 when the thread still sleeps in the handler after that (looked at for up to
0.3 s, as it also draws between sleeps), 1 when it no longer does, 2 when it never began to.
Prints how long the requests took from the sleep being seen.

Only the standard library and libX11, through ctypes.
"""
import ctypes
import ctypes.util
import sys
import time


def sleeping(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/wchan") as f:
            return f.read().strip() == "hrtimer_nanosleep"
    except OSError:
        return False


def wait_for(pid, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if sleeping(pid):
            return True
        time.sleep(0.002)
    return False


def main(argv):
    if len(argv) not in (8, 9):
        sys.exit(__doc__)
    pid, window, w, h, cover, cx, cy = (int(a, 0) for a in argv[1:8])
    seconds = float(argv[8]) if len(argv) > 8 else 5.0

    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    for name in ("XMapWindow", "XUnmapWindow"):
        getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
    x.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    dpy = x.XOpenDisplay(None)
    if not dpy:
        print("x_disturb.py: cannot open the display", file=sys.stderr)
        return 2
    print("ready", flush=True)

    if not wait_for(pid, seconds):
        print(f"the program did not sleep in a handler within {seconds:g} s")
        return 2
    began = time.monotonic()
    x.XUnmapWindow(dpy, window)
    x.XMapWindow(dpy, window)
    x.XMoveWindow(dpy, cover, cx, cy)
    x.XMapWindow(dpy, cover)
    x.XUnmapWindow(dpy, cover)
    x.XResizeWindow(dpy, window, 800, 600)
    x.XResizeWindow(dpy, window, w, h)
    x.XSync(dpy, 0)
    took = (time.monotonic() - began) * 1000
    still = wait_for(pid, 0.3)
    print(f"disturbed within {took:.0f} ms of seeing the handler sleep; "
          f"{'still' if still else 'no longer'} sleeping in it after")
    return 0 if still else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
