"""Makes the Pearl Diver example's sounds (WAV) and its music (a four-channel module) from numbers."""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def write_wav(path, samples):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def pickup():
    """Two bright notes going up, each fading out: a pearl is caught."""
    out = []
    for freq, length in ((880.0, 0.07), (1318.5, 0.16)):
        n = int(RATE * length)
        for i in range(n):
            t = i / RATE
            env = (1.0 - i / n) ** 2
            out.append(0.5 * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)))
    return out


def bump():
    """A low thud with a little grit: the submarine hits a rock or a creature."""
    rng = random.Random(5)
    n = int(RATE * 0.22)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 18)
        freq = 140 - 80 * t / 0.22
        out.append(0.8 * env * math.sin(2 * math.pi * freq * t) + 0.15 * env * rng.uniform(-1, 1))
    return out


# The module: 31 sample slots, an order list, "M.K.", 64-row patterns of four channels, then the samples.
PERIODS = {'C': 428, 'C#': 404, 'D': 381, 'D#': 360, 'E': 339, 'F': 320, 'F#': 302, 'G': 285, 'G#': 269,
           'A': 254, 'A#': 240, 'B': 226}


def period(note):
    """'A3' or 'C#2': octave 2 is the module's middle octave."""
    name, octave = note[:-1], int(note[-1])
    return int(round(PERIODS[name] * 2 ** (2 - octave)))


def cell(sample=0, note=None, effect=0, parameter=0):
    p = period(note) if note else 0
    return bytes(((sample & 0xF0) | (p >> 8), p & 0xFF, ((sample & 0x0F) << 4) | effect, parameter))


def module_samples():
    """Looped single-cycle waves (a soft lead, a round bass, a pad) and a short noise burst."""
    lead = [int(100 * (0.7 * math.sin(2 * math.pi * i / 32) + 0.3 * math.sin(6 * math.pi * i / 32))) for i in range(32)]
    bass = [int(110 * (1 - 4 * abs(i / 32 - 0.5)) if i < 32 else 0) for i in range(32)]
    pad = [int(60 * math.sin(2 * math.pi * i / 64) + 30 * math.sin(2 * math.pi * 2 * i / 64 + 1)) for i in range(64)]
    rng = random.Random(9)
    hat = [int(90 * rng.uniform(-1, 1) * math.exp(-i / 300)) for i in range(1600)]
    return [('lead', lead, True, 40), ('bass', bass, True, 48), ('pad', pad, True, 24), ('shaker', hat, False, 30)]


def melody_patterns():
    chords = [('A', ['A2', 'C3', 'E3']), ('F', ['F2', 'A2', 'C3']), ('C', ['C2', 'E2', 'G2']), ('G', ['G2', 'B2', 'D3'])]
    tunes = [
        ['E3', None, 'A3', None, 'C4', None, 'B3', 'A3', 'E3', None, None, None, 'G3', None, 'A3', None],
        ['F3', None, 'A3', None, 'C4', None, 'D4', 'C4', 'A3', None, None, None, 'G3', None, 'F3', None],
        ['E3', None, 'G3', None, 'C4', None, 'E4', None, 'D4', 'C4', 'G3', None, 'E3', None, 'G3', None],
        ['D3', None, 'G3', None, 'B3', None, 'D4', None, 'B3', None, 'A3', None, 'G3', None, None, None],
    ]
    patterns = []
    for half in range(2):
        rows = []
        for bar in range(4):
            root, chord = chords[bar]
            tune = tunes[bar] if half == 0 else tunes[(bar + 2) % 4]
            for step in range(16):
                lead = tune[step]
                lead_cell = cell(1, lead, 0xC, 40) if lead else (cell(0, None, 0xA, 0x02) if step % 4 == 2 else cell())
                bass_note = chord[0] if step % 8 == 0 else (chord[2] if step % 8 == 4 else None)
                bass_cell = cell(2, bass_note[:-1] + str(int(bass_note[-1]) - 1)) if bass_note else cell()
                pad_cell = cell(3, chord[step // 4 % 3 if half else 1]) if step % 4 == 0 else cell()
                hat_cell = cell(4, 'C3', 0xC, 40 if step % 4 == 0 else 18) if step % 2 == 0 else cell()
                rows.append(lead_cell + bass_cell + pad_cell + hat_cell)
        patterns.append(b''.join(rows))
    return patterns


def music():
    samples = module_samples()
    out = bytearray(b'pearl diver'.ljust(20, b'\0'))
    for i in range(31):
        if i < len(samples):
            name, data, looped, volume = samples[i]
            words = len(data) // 2
            out += name.encode().ljust(22, b'\0') + struct.pack('>HBBHH', words, 0, volume,
                                                              0 if looped else 0, words if looped else 1)
        else:
            out += bytes(22) + struct.pack('>HBBHH', 0, 0, 0, 0, 1)
    order = [0, 0, 1, 1]
    out += bytes((len(order), 127)) + bytes(order).ljust(128, b'\0') + b'M.K.'
    # Speed 6 ticks a row, tempo 100 beats a minute, set in the first row of the first pattern.
    patterns = melody_patterns()
    first = bytearray(patterns[0])
    first[12:16] = cell(4, 'C3', 0xF, 100)
    first[0:4] = first[0:4] if first[0:4] != bytes(4) else cell(0, None, 0xF, 6)
    patterns[0] = bytes(first)
    for p in patterns:
        out += p
    for _, data, _, _ in samples:
        out += bytes((v & 0xFF) for v in data)
    return bytes(out)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    write_wav(os.path.join(out_dir, 'pickup.wav'), pickup())
    write_wav(os.path.join(out_dir, 'bump.wav'), bump())
    with open(os.path.join(out_dir, 'sea.mod'), 'wb') as f:
        f.write(music())


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(__file__), '..', 'pearl-diver', 'files', 'sounds'))
