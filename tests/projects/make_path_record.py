#!/usr/bin/env python3
"""Writes a stored motion path record (game format 29) for the fixture projects.

usage: make_path_record.py OUT NAME FRAMES X0 Y0 X1 Y1

The path has two linear keys: (X0, Y0) at frame 0 and (X1, Y1) at frame FRAMES - 1.
"""
import struct
import sys

SCRAMBLE_START = 0xA7


def stored_name(text):
    # Length, a kind byte (0: 8-bit characters), then the characters each XORed with the one before.
    chars = bytearray(text.encode("latin-1"))
    prev = SCRAMBLE_START
    for i, c in enumerate(chars):
        chars[i] = c ^ prev
        prev = chars[i]
    if chars and chars[-1] == 0:
        chars.append(0)
    return struct.pack("<HB", len(chars), 0) + bytes(chars)


def key(x, y, frame):
    return struct.pack("<5dHHI", x, y, 0.0, 0.0, 0.0, 1, frame, 0)


def main():
    out, name, frames, x0, y0, x1, y1 = sys.argv[1:]
    frames = int(frames)
    record = stored_name(name)
    record += struct.pack("<HHH", 2, 2, frames)
    record += bytes(16) + struct.pack("<HHiii", 0, 0, 0, 0, 0)
    record += key(float(x0), float(y0), 0) + key(float(x1), float(y1), frames - 1)
    record += b"\0"
    with open(out, "wb") as f:
        f.write(record)


main()
