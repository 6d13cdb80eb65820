#include "render/span_blitters.h"

#include <cstring>

namespace tessary {

namespace {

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
    uint32_t v = uint32_t(s[0]) | uint32_t(s[1]) << 8;
    return {(v >> 11) * 8, ((v >> 5) & 63) * 4, (v & 31) * 8, 255};
}

struct Target32 {
    static constexpr int kBytes = 4;
    static Channels read(const PaintInfo &p, const uint8_t *t) {
        uint32_t v = load32(t);
        return {(v & p.redMask) >> p.redShift, (v & p.greenMask) >> p.greenShift, (v & p.blueMask) >> p.blueShift, 0};
    }
    static void write(const PaintInfo &p, uint8_t *t, Channels c) {
        store32(t, c.r << p.redShift | c.g << p.greenShift | c.b << p.blueShift);
    }
    static Channels source3(const PaintInfo &, const uint8_t *s) { return {s[2], s[1], s[0], 255}; }
};

struct Target24 {
    static constexpr int kBytes = 3;
    static Channels read(const PaintInfo &p, const uint8_t *t) { return {t[p.redByte], t[p.greenByte], t[p.blueByte], 0}; }
    static void write(const PaintInfo &p, uint8_t *t, Channels c) {
        t[p.redByte] = uint8_t(c.r);
        t[p.greenByte] = uint8_t(c.g);
        t[p.blueByte] = uint8_t(c.b);
    }
    // A 3-byte source is taken in the target's own byte order, so opaque runs copy byte for byte.
    static Channels source3(const PaintInfo &p, const uint8_t *s) {
        return {s[p.redByte], s[p.greenByte], s[p.blueByte], 255};
    }
};

struct Target16 {
    static constexpr int kBytes = 2;
    static Channels read(const PaintInfo &p, const uint8_t *t) {
        uint32_t v = load16(t);
        return {((v & p.redMask) >> p.redShift) << p.redLoss, ((v & p.greenMask) >> p.greenShift) << p.greenLoss,
                ((v & p.blueMask) >> p.blueShift) << p.blueLoss, 0};
    }
    static void write(const PaintInfo &p, uint8_t *t, Channels c) {
        store16(t, ((c.r >> p.redLoss) << p.redShift & p.redMask) | ((c.g >> p.greenLoss) << p.greenShift & p.greenMask) |
                       ((c.b >> p.blueLoss) << p.blueShift & p.blueMask));
    }
    static Channels source3(const PaintInfo &, const uint8_t *s) { return {s[2], s[1], s[0], 255}; }
};

template <class Target, int SourceBytes>
inline Channels readSource(const PaintInfo &p, const uint8_t *s) {
    if constexpr (SourceBytes == 2)
        return from565(s);
    else if constexpr (SourceBytes == 3)
        return Target::source3(p, s);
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
    const uint32_t a = ct.alpha;
    for (; count > 0; --count, t += Target::kBytes, s += SourceBytes) {
        Channels c = readSource<Target, SourceBytes>(p, s);
        if constexpr (withColor(Slot)) c = transformed(c, ct);
        if constexpr (Slot == BlitCopy || Slot == BlitColor) {
            Target::write(p, t, c);
        } else if constexpr (Slot == BlitFade || Slot == BlitFadeColor) {
            Target::write(p, t, blend(Target::read(p, t), c, a));
        } else if constexpr (Slot == BlitPixelAlpha || Slot == BlitPixelAlphaColor) {
            if constexpr (SourceBytes == 4) {
                if (c.a == 255)
                    Target::write(p, t, c);
                else if (c.a != 0)
                    Target::write(p, t, blend(Target::read(p, t), c, c.a));
            } else {
                Target::write(p, t, c);
            }
        } else {
            uint32_t q = SourceBytes == 4 ? (c.a * a) >> 8 : (a * 255) >> 8;
            Target::write(p, t, blend(Target::read(p, t), c, q));
        }
    }
}

template <class Target, BlitterSlot Slot>
void generic(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count, const ColorTransform &ct) {
    switch (sourceBytes) {
    case 2: span<Target, 2, Slot>(p, t, s, count, ct); break;
    case 3: span<Target, 3, Slot>(p, t, s, count, ct); break;
    case 4: span<Target, 4, Slot>(p, t, s, count, ct); break;
    default: break;
    }
}

// Copy into the usual 32-bit layout: 4-byte pixels whole (alpha lands in the top byte), 2-byte
// pixels widened with the low bits filled so that white stays near white.
void copy32Usual(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                 const ColorTransform &ct) {
    if (sourceBytes == 4) {
        std::memcpy(t, s, size_t(count) * 4);
    } else if (sourceBytes == 3) {
        for (; count > 0; --count, t += 4, s += 3) store32(t, uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0]);
    } else if (sourceBytes == 2) {
        for (; count > 0; --count, t += 4, s += 2) {
            uint32_t v = uint32_t(s[0]) | uint32_t(s[1]) << 8;
            store32(t, (v >> 11) << 19 | ((v >> 5) & 63) << 10 | (v & 31) << 3 | 0x030103);
        }
    } else {
        generic<Target32, BlitCopy>(p, t, s, sourceBytes, count, ct);
    }
}

// A 2-byte source goes into a 16-bit target unchanged in the opaque paths.
template <BlitterSlot Slot>
void copy16(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count, const ColorTransform &ct) {
    if (sourceBytes == 2)
        std::memcpy(t, s, size_t(count) * 2);
    else
        generic<Target16, Slot>(p, t, s, sourceBytes, count, ct);
}

// Fading a 2-byte source into a 5-6-5 target works on the native channel widths.
void fade16(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count, const ColorTransform &ct) {
    if (sourceBytes != 2) {
        generic<Target16, BlitFade>(p, t, s, sourceBytes, count, ct);
        return;
    }
    const int a = ct.alpha;
    auto mix = [a](int sv, int dv) { return dv + (((sv - dv + 64) * a) >> 8) - a / 4; };
    for (; count > 0; --count, t += 2, s += 2) {
        int sv = int(load16(s)), dv = int(load16(t));
        int r = mix(sv >> 11, dv >> 11), g = mix((sv >> 5) & 63, (dv >> 5) & 63), b = mix(sv & 31, dv & 31);
        store16(t, uint32_t((r & 31) << 11 | (g & 63) << 5 | (b & 31)));
    }
}

// Memory targets keep alpha: opaque sources get alpha 255, blended pixels their own alpha.
void copyMemory(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                const ColorTransform &ct) {
    if (sourceBytes == 4) {
        std::memcpy(t, s, size_t(count) * 4);
        return;
    }
    copy32Usual(p, t, s, sourceBytes, count, ct);
    for (; count > 0; --count, t += 4) store32(t, load32(t) | 0xFF000000u);
}

void pixelAlphaMemory(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                      const ColorTransform &ct) {
    if (sourceBytes != 4) {
        copyMemory(p, t, s, sourceBytes, count, ct);
        return;
    }
    for (; count > 0; --count, t += 4, s += 4) {
        uint32_t alpha = s[3];
        if (alpha == 255) {
            std::memcpy(t, s, 4);
        } else if (alpha != 0) {
            Channels c = blend(Target32::read(p, t), {s[2], s[1], s[0], alpha}, alpha);
            store32(t, alpha << 24 | c.r << p.redShift | c.g << p.greenShift | c.b << p.blueShift);
        }
    }
}

template <class Target>
BlitterSet genericSet() {
    return {generic<Target, BlitCopy>,        generic<Target, BlitColor>,           generic<Target, BlitFade>,
            generic<Target, BlitFadeColor>,   generic<Target, BlitPixelAlpha>,      generic<Target, BlitPixelAlphaColor>,
            generic<Target, BlitPixelFade>,   generic<Target, BlitPixelFadeColor>};
}

}  // namespace

BlitterSet blittersFor(const PaintInfo &paint) {
    switch (paint.bytesPerPixel) {
    case 4: {
        BlitterSet set = genericSet<Target32>();
        bool usual = paint.redShift == 16 && paint.greenShift == 8 && paint.blueShift == 0;
        if (usual) set[BlitCopy] = copy32Usual;
        if (paint.memoryTarget) {
            set[BlitCopy] = copyMemory;
            set[BlitPixelAlpha] = pixelAlphaMemory;
        }
        return set;
    }
    case 3: return genericSet<Target24>();
    case 2: {
        BlitterSet set = genericSet<Target16>();
        set[BlitCopy] = copy16<BlitCopy>;
        set[BlitPixelAlpha] = copy16<BlitPixelAlpha>;
        bool native565 = paint.redShift == 11 && paint.greenShift == 5 && paint.blueShift == 0 &&
                         paint.redMask == 0xF800 && paint.greenMask == 0x07E0 && paint.blueMask == 0x001F;
        if (native565) set[BlitFade] = fade16;
        return set;
    }
    default: return BlitterSet{};
    }
}

}  // namespace tessary
