#pragma once
// The per-pixel arithmetic of the span blitters, shared by the blitter tables and the frame loops.
// A run first copies the target's shifts and masks into a local `TargetFormat`: stores through byte
// pointers could alias the paint info, so reading them from it would repeat the loads every pixel.

#include <cstdint>
#include <cstring>

#include "render/color_transform.h"
#include "render/paint_info.h"

namespace tessary::kernels {

struct Channels {
    uint32_t r, g, b, a;
};

inline uint32_t load32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t load16(const uint8_t *p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void store16(uint8_t *p, uint32_t v) {
    uint16_t h = uint16_t(v);
    std::memcpy(p, &h, 2);
}

// Red in bits 11-15, green 5-10, blue 0-4 of a little-endian 16-bit source pixel.
inline Channels from565(const uint8_t *s) {
    uint32_t v = load16(s);
    return {(v >> 11) * 8, ((v >> 5) & 63) * 4, (v & 31) * 8, 255};
}

struct TargetFormat {
    uint32_t redShift, greenShift, blueShift;
    uint32_t redMask, greenMask, blueMask;
    uint32_t redLoss, greenLoss, blueLoss;
    uint32_t redByte, greenByte, blueByte;

    explicit TargetFormat(const PaintInfo &p)
        : redShift(p.redShift),
          greenShift(p.greenShift),
          blueShift(p.blueShift),
          redMask(p.redMask),
          greenMask(p.greenMask),
          blueMask(p.blueMask),
          redLoss(p.redLoss),
          greenLoss(p.greenLoss),
          blueLoss(p.blueLoss),
          redByte(p.redByte),
          greenByte(p.greenByte),
          blueByte(p.blueByte) {}
};

struct Target32 {
    static constexpr int kBytes = 4;
    static Channels read(const TargetFormat &f, const uint8_t *t) {
        uint32_t v = load32(t);
        return {(v & f.redMask) >> f.redShift, (v & f.greenMask) >> f.greenShift, (v & f.blueMask) >> f.blueShift, 0};
    }
    static void write(const TargetFormat &f, uint8_t *t, Channels c) {
        store32(t, c.r << f.redShift | c.g << f.greenShift | c.b << f.blueShift);
    }
    static Channels source3(const TargetFormat &, const uint8_t *s) { return {s[2], s[1], s[0], 255}; }
};

struct Target24 {
    static constexpr int kBytes = 3;
    static Channels read(const TargetFormat &f, const uint8_t *t) {
        return {t[f.redByte], t[f.greenByte], t[f.blueByte], 0};
    }
    static void write(const TargetFormat &f, uint8_t *t, Channels c) {
        t[f.redByte] = uint8_t(c.r);
        t[f.greenByte] = uint8_t(c.g);
        t[f.blueByte] = uint8_t(c.b);
    }
    // A 3-byte source is taken in the target's own byte order, so opaque runs copy byte for byte.
    static Channels source3(const TargetFormat &f, const uint8_t *s) {
        return {s[f.redByte], s[f.greenByte], s[f.blueByte], 255};
    }
};

struct Target16 {
    static constexpr int kBytes = 2;
    static Channels read(const TargetFormat &f, const uint8_t *t) {
        uint32_t v = load16(t);
        return {((v & f.redMask) >> f.redShift) << f.redLoss, ((v & f.greenMask) >> f.greenShift) << f.greenLoss,
                ((v & f.blueMask) >> f.blueShift) << f.blueLoss, 0};
    }
    static void write(const TargetFormat &f, uint8_t *t, Channels c) {
        store16(t, ((c.r >> f.redLoss) << f.redShift & f.redMask) |
                       ((c.g >> f.greenLoss) << f.greenShift & f.greenMask) |
                       ((c.b >> f.blueLoss) << f.blueShift & f.blueMask));
    }
    static Channels source3(const TargetFormat &, const uint8_t *s) { return {s[2], s[1], s[0], 255}; }
};

template <class Target, int SourceBytes>
inline Channels readSource(const TargetFormat &f, const uint8_t *s) {
    if constexpr (SourceBytes == 2)
        return from565(s);
    else if constexpr (SourceBytes == 3)
        return Target::source3(f, s);
    else
        return {s[2], s[1], s[0], s[3]};
}

// adder + c * multiplier / 256, kept to 8 bits.
inline Channels transformed(Channels c, const ColorTransform &t) {
    return {ColorTransform::apply(c.r, t.redMultiplier, t.redAdder) & 0xFF,
            ColorTransform::apply(c.g, t.greenMultiplier, t.greenAdder) & 0xFF,
            ColorTransform::apply(c.b, t.blueMultiplier, t.blueAdder) & 0xFF, c.a};
}

// (D * (255 - f) + S * f) >> 8 per channel: even f = 255 leaves a trace of the target.
inline Channels blend(Channels d, Channels s, uint32_t f) {
    uint32_t k = 255 - f;
    return {(d.r * k + s.r * f) >> 8, (d.g * k + s.g * f) >> 8, (d.b * k + s.b * f) >> 8, 0};
}

constexpr bool withColor(BlitterSlot slot) {
    return slot == BlitColor || slot == BlitFadeColor || slot == BlitPixelAlphaColor || slot == BlitPixelFadeColor;
}

template <class Target, int SourceBytes, BlitterSlot Slot>
void span(const PaintInfo &p, uint8_t *t, const uint8_t *s, int32_t count, const ColorTransform &ct) {
    const TargetFormat f(p);
    const ColorTransform c8 = ct;  // a local copy, for the same reason as the format
    const uint32_t a = c8.alpha;
    for (; count > 0; --count, t += Target::kBytes, s += SourceBytes) {
        Channels c = readSource<Target, SourceBytes>(f, s);
        if constexpr (withColor(Slot)) c = transformed(c, c8);
        if constexpr (Slot == BlitCopy || Slot == BlitColor) {
            Target::write(f, t, c);
        } else if constexpr (Slot == BlitFade || Slot == BlitFadeColor) {
            Target::write(f, t, blend(Target::read(f, t), c, a));
        } else if constexpr (Slot == BlitPixelAlpha || Slot == BlitPixelAlphaColor) {
            if constexpr (SourceBytes == 4) {
                if (c.a == 255)
                    Target::write(f, t, c);
                else if (c.a != 0)
                    Target::write(f, t, blend(Target::read(f, t), c, c.a));
            } else {
                Target::write(f, t, c);
            }
        } else {
            uint32_t q = SourceBytes == 4 ? (c.a * a) >> 8 : (a * 255) >> 8;
            Target::write(f, t, blend(Target::read(f, t), c, q));
        }
    }
}

}  // namespace tessary::kernels
