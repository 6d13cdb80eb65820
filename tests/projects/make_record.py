#!/usr/bin/env python3
"""Writes stored records (game format 29) for the fixture projects' `records` folders.

usage: make_record.py path OUT NAME FRAMES X0 Y0 X1 Y1
         a motion path with two linear keys: (X0, Y0) at frame 0 and (X1, Y1) at frame FRAMES - 1
       make_record.py script OUT NAME SOURCE
         a script action's record: its function name and source, referencing no actors
"""
import struct
import sys

SCRAMBLE_START = 0xA7


def stored_string(text):
    # Length, a kind byte (0: 8-bit characters), then the characters each XORed with the one before.
    chars = bytearray(text.encode("latin-1"))
    prev = SCRAMBLE_START
    for i, c in enumerate(chars):
        chars[i] = c ^ prev
        prev = chars[i]
    if chars and chars[-1] == 0:
        chars.append(0)
    return struct.pack("<HB", len(chars), 0) + bytes(chars)


def path_key(x, y, frame):
    return struct.pack("<5dHHI", x, y, 0.0, 0.0, 0.0, 1, frame, 0)


def path_record(name, frames, x0, y0, x1, y1):
    frames = int(frames)
    record = stored_string(name)
    record += struct.pack("<HHH", 2, 2, frames)
    record += bytes(16) + struct.pack("<HHiii", 0, 0, 0, 0, 0)
    record += path_key(float(x0), float(y0), 0) + path_key(float(x1), float(y1), frames - 1)
    return record + b"\0"


def script_record(name, source):
    return stored_string(name) + stored_string(source) + struct.pack("<I", 0) + b"\0"


def main():
    kind, out, *rest = sys.argv[1:]
    record = path_record(*rest) if kind == "path" else script_record(*rest)
    with open(out, "wb") as f:
        f.write(record)


main()
