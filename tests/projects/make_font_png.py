#!/usr/bin/env python3
"""Draws the 3 x 5 pixel font of the fixture projects as a PNG grid of 4 x 6 cells, 16 cells a row,
white glyphs on transparent pixels, and writes its character list beside it.

    make_font_png.py OUT.png OUT.txt
"""
import struct
import sys
import zlib

GLYPHS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'], '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'], '9': ['###', '#.#', '###', '..#', '###'],
    'A': ['.#.', '#.#', '###', '#.#', '#.#'], 'B': ['##.', '#.#', '##.', '#.#', '##.'],
    'C': ['.##', '#..', '#..', '#..', '.##'], 'D': ['##.', '#.#', '#.#', '#.#', '##.'],
    'E': ['###', '#..', '##.', '#..', '###'], 'F': ['###', '#..', '##.', '#..', '#..'],
    'G': ['.##', '#..', '#.#', '#.#', '.##'], 'H': ['#.#', '#.#', '###', '#.#', '#.#'],
    'I': ['###', '.#.', '.#.', '.#.', '###'], 'L': ['#..', '#..', '#..', '#..', '###'],
    'N': ['##.', '#.#', '#.#', '#.#', '#.#'], 'O': ['.#.', '#.#', '#.#', '#.#', '.#.'],
    'R': ['##.', '#.#', '##.', '#.#', '#.#'], 'S': ['.##', '#..', '.#.', '..#', '##.'],
    'T': ['###', '.#.', '.#.', '.#.', '.#.'], 'X': ['#.#', '#.#', '.#.', '#.#', '#.#'],
    ':': ['...', '.#.', '...', '.#.', '...'], '!': ['.#.', '.#.', '.#.', '...', '.#.'],
    '-': ['...', '...', '###', '...', '...'], ' ': ['...', '...', '...', '...', '...'],
    '\u00e9': ['.#.', '###', '#..', '##.', '.##'],
}
CELL_W, CELL_H, COLUMNS = 4, 6, 16


def png(width, height, rgba):
    rows = b''.join(b'\0' + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    chunk = lambda kind, data: struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


def main(out_png, out_txt):
    chars = list(GLYPHS)
    rows = (len(chars) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL_W, rows * CELL_H
    rgba = [0] * (width * height * 4)
    for i, c in enumerate(chars):
        x0, y0 = (i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H
        for y, line in enumerate(GLYPHS[c]):
            for x, bit in enumerate(line):
                if bit == '#':
                    p = ((y0 + y) * width + x0 + x) * 4
                    rgba[p:p + 4] = [255, 255, 255, 255]
    open(out_png, 'wb').write(png(width, height, rgba))
    open(out_txt, 'w', encoding='utf-8').write(''.join(chars[:COLUMNS]) + '\n' + ''.join(chars[COLUMNS:]) + '\n')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
