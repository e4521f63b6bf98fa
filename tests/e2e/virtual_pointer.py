#!/usr/bin/env python3
"""A pointer of the test's own in a wlroots compositor (sway), made with the
zwlr_virtual_pointer_v1 protocol: to the compositor it is a mouse plugged in, so its seat offers
a pointer to clients and every motion and press reaches the surface under it, as a player's
would. Spoken over the Wayland socket directly, so it needs nothing but Python.

  virtual_pointer.py WIDTH HEIGHT     (the compositor's layout, in its pixels)

Connects to $WAYLAND_DISPLAY (a name in $XDG_RUNTIME_DIR, or a path), creates the pointer,
prints "ready" once the compositor has it, then reads commands from stdin, one a line:

  move X Y     the pointer to layout pixel X,Y
  click X Y    there, then the left button pressed and released

and prints "ok" after each once the compositor has handled it (a round trip), or "error ..."
and leaves with status 1. The pointer lives until stdin closes or the process is ended.
"""
import os
import socket
import struct
import sys
import time

DISPLAY_ID, REGISTRY_ID = 1, 2
BTN_LEFT = 0x110


class Connection:
    def __init__(self):
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        path = name if name.startswith("/") else os.path.join(os.environ["XDG_RUNTIME_DIR"], name)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.next_id = 3
        self.buffer = b""
        self.globals = {}  # interface -> (name, version)
        self.done = set()  # callbacks that have fired

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, obj, opcode, *args):
        """args: ints (uint), ("s", text), ("f", fixed as float)."""
        body = b""
        for a in args:
            if isinstance(a, tuple) and a[0] == "s":
                text = a[1].encode() + b"\0"
                body += struct.pack("<I", len(text)) + text + b"\0" * (-len(text) % 4)
            else:
                body += struct.pack("<I", a & 0xFFFFFFFF)
        self.sock.sendall(struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body)

    def read_events(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("the compositor closed the connection")
        self.buffer += data
        while len(self.buffer) >= 8:
            obj, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            if len(self.buffer) < size:
                break
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            self.event(obj, opcode, body)

    @staticmethod
    def string(body, offset):
        length = struct.unpack_from("<I", body, offset)[0]
        text = body[offset + 4:offset + 4 + length - 1].decode()
        return text, offset + 4 + length + (-length % 4)

    def event(self, obj, opcode, body):
        if obj == DISPLAY_ID and opcode == 0:  # wl_display.error
            failed, code = struct.unpack_from("<II", body)
            raise RuntimeError(f"protocol error {code} on object {failed}: {self.string(body, 8)[0]}")
        if obj == REGISTRY_ID and opcode == 0:  # wl_registry.global
            name = struct.unpack_from("<I", body)[0]
            interface, offset = self.string(body, 4)
            self.globals[interface] = (name, struct.unpack_from("<I", body, offset)[0])
        elif obj != DISPLAY_ID and opcode == 0:  # wl_callback.done (nothing else is bound here)
            self.done.add(obj)

    def roundtrip(self):
        callback = self.new_id()
        self.send(DISPLAY_ID, 0, callback)  # wl_display.sync
        while callback not in self.done:
            self.read_events()

    def bind(self, interface, version):
        if interface not in self.globals:
            raise RuntimeError(f"the compositor offers no {interface}")
        obj = self.new_id()
        self.send(REGISTRY_ID, 0, self.globals[interface][0], ("s", interface), version, obj)
        return obj


def now_ms():
    return int(time.monotonic() * 1000)


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    wl = Connection()
    wl.send(DISPLAY_ID, 1, REGISTRY_ID)  # wl_display.get_registry
    wl.roundtrip()
    manager = wl.bind("zwlr_virtual_pointer_manager_v1", 1)
    pointer = wl.new_id()
    wl.send(manager, 0, 0, pointer)  # create_virtual_pointer, the default seat
    wl.roundtrip()
    print("ready", flush=True)

    def move(x, y):
        wl.send(pointer, 1, now_ms(), x, y, width, height)  # motion_absolute
        wl.send(pointer, 4)  # frame

    def button(state):
        wl.send(pointer, 2, now_ms(), BTN_LEFT, state)  # button
        wl.send(pointer, 4)

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            x, y = int(words[1]), int(words[2])
            if words[0] == "move":
                move(x, y)
            elif words[0] == "click":
                move(x, y)
                button(1)
                button(0)
            else:
                raise ValueError(words[0])
            wl.roundtrip()
        except (IndexError, ValueError) as e:
            print(f"error: not a command: {line.strip()} ({e})", flush=True)
            return 1
        print("ok", flush=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, RuntimeError) as e:
        print(f"error: {e}", flush=True)
        sys.exit(1)
