"""Draws every picture of the Pearl Diver example into examples/pearl-diver/images/."""
import math
import os
import random
import sys

from pixels import (Picture, capsule, circle, clamp, ellipse, hex_colour, mix, outline, polygon,
                    rounded_box, subtract, union)
import font5x7


def sheet(frames):
    """Lays equal frames out left to right in one picture."""
    w, h = frames[0].width, frames[0].height
    out = Picture(w * len(frames), h)
    for i, f in enumerate(frames):
        for y in range(h):
            for x in range(w):
                out.pixels[y * out.width + i * w + x] = f.pixels[y * w + x]
    return out


def mirrored(picture):
    out = Picture(picture.width, picture.height)
    for y in range(picture.height):
        for x in range(picture.width):
            out.pixels[y * picture.width + x] = list(picture.pixels[y * picture.width + picture.width - 1 - x])
    return out


def water():
    """The sea seen through the view: light from above, dark below, slanted rays."""
    top, bottom = hex_colour('#3fb4d8'), hex_colour('#06203a')

    def shade(x, y):
        t = y / 480.0
        c = mix(top, bottom, t ** 0.8)
        ray = 0.0
        for offset, width in ((90, 40), (260, 26), (420, 55), (560, 30)):
            u = x - offset + y * 0.35
            ray += 0.10 * max(0.0, 1.0 - abs(u) / width) * (1.0 - t)
        ripple = 0.05 * max(0.0, 1.0 - y / 40.0) * (0.5 + 0.5 * math.sin(x / 9.0 + math.sin(x / 31.0) * 3))
        c = mix(c, (0.85, 0.97, 1.0), clamp(ray + ripple))
        return (c[0], c[1], c[2], 1.0)
    p = Picture(640, 480)
    p.paint(shade)
    return p


def seabed():
    """640 x 110 of sand that joins with itself left to right; four copies make the floor."""
    p = Picture(640, 110)
    sand_top, sand_low = hex_colour('#e3c58a'), hex_colour('#9b7a4a')

    def surface(x):
        return 30 + 8 * math.sin(x * 2 * math.pi / 640 * 2) + 4 * math.sin(x * 2 * math.pi / 640 * 7 + 1.3)

    p.fill(lambda x, y: surface(x) - y, None, shade=lambda x, y: mix(sand_top, sand_low, clamp((y - 20) / 90)))
    rng = random.Random(7)
    for _ in range(70):
        x, y = rng.uniform(8, 632), rng.uniform(45, 104)
        r = rng.uniform(1.5, 4.0)
        tone = rng.choice(['#7d6a55', '#b59c76', '#6c5a48', '#c9b48f'])
        p.fill(ellipse(x, y, r * 1.4, r), hex_colour(tone), (x - 8, y - 6, x + 8, y + 6))
    # Ripples in the sand.
    for i in range(12):
        x = 25 + i * 53
        y = surface(x) + 14 + (i % 3) * 9
        p.fill(outline(ellipse(x, y, 16, 3), 1.2), hex_colour('#f4dcaa'), (x - 20, y - 6, x + 20, y + 6), alpha=0.7)
    return p


def rock(width, height, seed):
    p = Picture(width, height)
    rng = random.Random(seed)
    points = []
    for i in range(11):
        a = math.pi + i * math.pi / 10
        rx, ry = width / 2 - 3, height - 4
        wobble = rng.uniform(0.85, 1.0)
        points.append((width / 2 + math.cos(a) * rx * wobble, height - 1 + math.sin(a) * ry * wobble))
    shape = polygon(points)
    light, dark = hex_colour('#7f8ea3'), hex_colour('#2c3443')
    p.fill(shape, None, shade=lambda x, y: mix(light, dark, clamp(y / height * 0.9 + (x / width) * 0.25)))
    for _ in range(6):
        x, y = rng.uniform(width * 0.2, width * 0.8), rng.uniform(height * 0.3, height * 0.9)
        p.fill(ellipse(x, y, rng.uniform(4, 9), rng.uniform(2, 4)), hex_colour('#4a5568'), alpha=0.6)
    # Moss on the top.
    moss = hex_colour('#4f9d5a')
    p.fill(lambda x, y: max(shape(x, y), y - (height * 0.25 + 4 * math.sin(x / 5))), moss, alpha=0.85)
    return p


def seaweed_frames():
    frames = []
    for k in range(4):
        p = Picture(28, 110)
        sway = math.sin(k * math.pi / 2)
        for strand, (base, tone) in enumerate(((9, '#2f8f4e'), (18, '#3fae5f'))):
            pts = []
            for s in range(12):
                t = s / 11
                pts.append((base + sway * 5 * t * t + math.sin(t * 5 + strand) * 2, 108 - t * (100 - strand * 18)))
            shape = union(*[capsule(*pts[i], *pts[i + 1], 3.2 - 1.8 * i / 11) for i in range(11)])
            p.fill(shape, hex_colour(tone))
        frames.append(p)
    return frames


def submarine_frames():
    frames = []
    body, dark, glass = hex_colour('#ffcc33'), hex_colour('#c7901a'), hex_colour('#9be7ff')
    for k in range(4):
        p = Picture(64, 40)
        hull = ellipse(34, 24, 24, 13)
        p.fill(hull, None, shade=lambda x, y: mix(body, dark, clamp((y - 14) / 24)))
        p.fill(rounded_box(26, 5, 42, 16, 3), body)
        p.fill(capsule(38, 5, 38, 0, 1.5), hex_colour('#8a6a20'))
        p.fill(capsule(38, 1, 43, 1, 1.5), hex_colour('#8a6a20'))
        for wx in (30, 42):
            p.fill(circle(wx, 23, 5), hex_colour('#6b4d10'))
            p.fill(circle(wx, 23, 3.8), glass)
            p.fill(circle(wx - 1.3, 21.7, 1.2), (1, 1, 1))
        p.fill(outline(hull, 1.2), hex_colour('#7a5a12'), alpha=0.8)
        # Propeller at the back: a blade that turns.
        p.fill(rounded_box(6, 21, 12, 27, 1.5), hex_colour('#7a5a12'))
        blade = 7 * math.cos(k * math.pi / 4)
        p.fill(capsule(5, 24 - blade, 5, 24 + blade, 2.2), hex_colour('#b0b8c0'))
        frames.append(p)
    return frames


def jellyfish_frames():
    frames = []
    for k in range(6):
        phase = math.sin(k * 2 * math.pi / 6)
        p = Picture(40, 56)
        bell_w, bell_h = 15 + 2.5 * phase, 12 - 2 * phase
        for i in range(5):
            x = 20 + (i - 2) * bell_w / 3
            pts = [(x + math.sin(t * 0.6 + k * 1.05 + i) * 2.5, 18 + t * (3.4 + 0.4 * phase)) for t in range(10)]
            for a, b in zip(pts, pts[1:]):
                p.fill(capsule(*a, *b, 1.1), hex_colour('#f7a8e0'), alpha=0.75)
        bell = subtract(ellipse(20, 18, bell_w, bell_h + 4), lambda x, y: 17 - y)
        p.fill(bell, None, alpha=0.85,
               shade=lambda x, y: mix(hex_colour('#ffd1f3'), hex_colour('#d94fb4'), clamp((y - 4) / 16)))
        p.fill(ellipse(15, 11, 4, 2.5), (1, 1, 1), alpha=0.6)
        frames.append(p)
    return frames


def fish_frames():
    frames = []
    for k in range(4):
        p = Picture(44, 28)
        tail = 4 * math.sin(k * math.pi / 2)
        p.fill(polygon([(12, 14), (1, 4 + tail), (1, 24 + tail)]), hex_colour('#e8552d'))
        p.fill(ellipse(25, 14, 16, 9), None,
               shade=lambda x, y: mix(hex_colour('#ff9e40'), hex_colour('#d9432a'), clamp((y - 6) / 16)))
        for sx in (20, 28):
            p.fill(capsule(sx, 7, sx - 1, 21, 1.4), (1, 1, 1), alpha=0.85)
        p.fill(circle(35, 11, 2.6), (1, 1, 1))
        p.fill(circle(35.8, 11, 1.4), (0.05, 0.05, 0.1))
        frames.append(p)
    return frames


def pearl_frames():
    frames = []
    for k in range(8):
        p = Picture(24, 24)
        p.fill(circle(12, 12, 11.5), (1.0, 0.95, 0.7), alpha=0.25)
        p.fill(circle(12, 12, 8), None,
               shade=lambda x, y: mix((1.0, 0.98, 0.95), (0.78, 0.72, 0.9), clamp(math.hypot(x - 9, y - 9) / 12)))
        a = k * math.pi / 4
        hx, hy = 12 + math.cos(a) * 4, 12 + math.sin(a) * 4
        p.fill(circle(hx, hy, 2.2), (1, 1, 1), alpha=0.9)
        if k % 4 == 0:
            for dx, dy in ((1, 0), (0, 1)):
                p.fill(capsule(12 - 11 * dx, 12 - 11 * dy, 12 + 11 * dx, 12 + 11 * dy, 0.7), (1, 1, 0.9), alpha=0.8)
        frames.append(p)
    return frames


def sparkle_frames():
    frames = []
    for k in range(6):
        p = Picture(40, 40)
        r = 4 + k * 3
        fade = 1.0 - k / 6
        p.fill(outline(circle(20, 20, r), 2.0), (1, 1, 0.8), alpha=fade)
        for i in range(8):
            a = i * math.pi / 4 + k * 0.2
            p.fill(circle(20 + math.cos(a) * r * 1.2, 20 + math.sin(a) * r * 1.2, 1.8), (1, 1, 1), alpha=fade)
        frames.append(p)
    return frames


def bubble():
    p = Picture(12, 12)
    p.fill(circle(6, 6, 5), (0.8, 0.95, 1.0), alpha=0.25)
    p.fill(outline(circle(6, 6, 5), 1.0), (0.9, 1.0, 1.0), alpha=0.8)
    p.fill(circle(4.5, 4.5, 1.3), (1, 1, 1), alpha=0.9)
    return p


def panel(width, height):
    p = Picture(width, height)
    p.fill(rounded_box(0, 0, width, height, 10), hex_colour('#04172b'), alpha=0.6)
    p.fill(outline(rounded_box(1, 1, width - 1, height - 1, 9), 1.5), hex_colour('#9be7ff'), alpha=0.7)
    return p


def minimap(rocks):
    """The whole sea at one sixteenth: the seabed and the rocks. The game's script draws the diver, the
    view and the pearls found so far over it."""
    p = Picture(160, 30)
    p.fill(rounded_box(0, 0, 160, 30, 4), None, alpha=0.75,
           shade=lambda x, y: mix(hex_colour('#3fb4d8'), hex_colour('#0a2f4d'), y / 30))
    p.fill(lambda x, y: 23.5 + 0.6 * math.sin(x / 6) - y, hex_colour('#e3c58a'), (0, 20, 160, 30))
    for x, y in rocks:
        p.fill(ellipse(x / 16, y / 16, 3.5, 2.5), hex_colour('#4a5568'))
    p.fill(outline(rounded_box(0.5, 0.5, 159.5, 29.5, 4), 1.0), hex_colour('#9be7ff'), alpha=0.8)
    return p


# Where game.json places the rocks, for the mini-map.
ROCKS = [(720, 380), (1260, 400), (1880, 380), (2330, 400), (470, 400)]


def font_frames(scale=3):
    """White dots with a dark rim: the text colour tints the white, the rim keeps text readable."""
    cell_w, cell_h = 5 * scale + 4, 7 * scale + 4
    frames = []
    for ch in font5x7.ORDER:
        p = Picture(cell_w, cell_h)
        dots = [(c, r) for r, row in enumerate(font5x7.GLYPHS[ch]) for c, v in enumerate(row) if v == '#']
        for rim, colour in ((1.6, (0.02, 0.05, 0.1)), (0.0, (1, 1, 1))):
            for c, r in dots:
                x0, y0 = 2 + c * scale, 2 + r * scale
                p.fill(rounded_box(x0 - rim, y0 - rim, x0 + scale + rim, y0 + scale + rim, 0.8 + rim), colour,
                       (x0 - 3, y0 - 3, x0 + scale + 3, y0 + scale + 3))
        frames.append(p)
    return frames


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    pictures = {
        'water.png': water(),
        'seabed.png': seabed(),
        'rock-big.png': rock(130, 96, 3),
        'rock-small.png': rock(76, 54, 11),
        'seaweed.png': sheet(seaweed_frames()),
        'submarine-right.png': sheet(submarine_frames()),
        'submarine-left.png': sheet([mirrored(f) for f in submarine_frames()]),
        'jellyfish.png': sheet(jellyfish_frames()),
        'fish-right.png': sheet(fish_frames()),
        'fish-left.png': sheet([mirrored(f) for f in fish_frames()]),
        'pearl.png': sheet(pearl_frames()),
        'sparkle.png': sheet(sparkle_frames()),
        'bubble.png': bubble(),
        'panel.png': panel(236, 104),
        'font.png': sheet(font_frames()),
        'minimap.png': minimap(ROCKS),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(out_dir, name))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'pearl-diver', 'images'))
