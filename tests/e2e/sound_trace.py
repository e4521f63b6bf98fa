#!/usr/bin/env python3
"""What came out of a sound server's sink, as the end-to-end tests hear it.

  sound_trace.py record SOURCE OUT   records SOURCE (e.g. e2e.monitor) with parec until
                                     SIGTERM: OUT.wav (mono, 22,050 Hz) and OUT.times, the
                                     wall-clock time at which each block arrived
  sound_trace.py sounds OUT          one line per sound heard: its start (wall-clock seconds,
                                     from the arrival times), its length in ms, its peak and
                                     its first sample's index in the recording
  sound_trace.py span WAV            ms from the first sound of a sound file (mono, 22,050 Hz,
                                     16 bit) to the end of its last, read as a recording is

A sound is a run of samples louder than the floor, with gaps of less than 5 ms inside it.
Only the standard library: the test machines have no numpy.
"""
import array
import signal
import subprocess
import sys
import time
import wave

RATE = 22050
FLOOR = 600          # of 32767: well above a null sink's silence (exact zeros)
GAP = RATE * 5 // 1000


def record(source, out):
    parec = subprocess.Popen(
        ["parec", "-d", source, "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
         "--latency-msec=5"], stdout=subprocess.PIPE)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    data = bytearray()
    with open(out + ".times", "w") as times:
        while not stop:
            block = parec.stdout.read1(4096)   # what has arrived, without waiting for more
            if not block:
                break
            data += block
            # The block's last sample left the sink a moment (the recording's latency) before now.
            times.write(f"{len(data) // 2} {time.time():.6f}\n")
            times.flush()
    parec.terminate()
    parec.wait()
    with wave.open(out + ".wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data[: len(data) // 2 * 2]))


def wall_clock(out):
    """Sample index -> wall-clock time, from the arrival of the block that held it."""
    marks = []
    with open(out + ".times") as f:
        for line in f:
            n, t = line.split()
            marks.append((int(n), float(t)))

    def at(i):
        for n, t in marks:
            if n > i:
                return t - (n - i) / RATE
        return marks[-1][1] if marks else 0.0

    return at


def runs(samples):
    """(first, last, peak) of each sound: samples at or above the floor, gaps under GAP."""
    found, start, last, peak = [], None, None, 0
    for i, s in enumerate(samples):
        if abs(s) >= FLOOR:
            if start is None or i - last > GAP:
                if start is not None:
                    found.append((start, last, peak))
                start, peak = i, 0
            last, peak = i, max(peak, abs(s))
    if start is not None:
        found.append((start, last, peak))
    return found


def read(path):
    with wave.open(path, "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            sys.exit(f"{path}: not mono 16-bit {RATE} Hz")
        return array.array("h", w.readframes(w.getnframes()))


def sounds(out):
    at = wall_clock(out)
    for a, b, p in runs(read(out + ".wav")):
        print(f"{at(a):.4f} {(b - a + 1) * 1000 / RATE:.1f} {p} {a}")


def span(path):
    found = runs(read(path))
    print(round((found[-1][1] - found[0][0] + 1) * 1000 / RATE) if found else 0)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "record":
        record(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "sounds":
        sounds(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "span":
        span(sys.argv[2])
    else:
        sys.exit(__doc__)
