/*
 * Builds the blitter table for a bound target. blittersFor starts from the generic kernels for the
 * target's pixel size. It then replaces slots with faster paths when the target has the usual
 * 32-bit layout, is a memory target, or is 16-bit. Each blitter turns count source pixels of 2, 3
 * or 4 bytes into target pixels, and the generic path picks a compile-time kernel for the source
 * size.
 */
#include "render/span_blitters.h"

#include <cstring>

#include "render/span_kernels.h"
#include "render/usual32_blitters.h"

namespace tessary {

namespace {

using namespace kernels;

template <class Target, BlitterSlot Slot>
void generic(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
             const ColorTransform &ct) {
    // Any other source size writes nothing.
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
        // Blue, green and red source bytes are packed at shifts 0, 8 and 16, and the top byte
        // stays zero.
        for (; count > 0; --count, t += 4, s += 3) store32(t, uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0]);
    } else if (sourceBytes == 2) {
        for (; count > 0; --count, t += 4, s += 2) {
            uint32_t v = uint32_t(s[0]) | uint32_t(s[1]) << 8;
            // The added low bits lift each channel slightly: white 0xFFFF becomes 0xFBFDFB, and
            // black becomes 0x030103.
            store32(t, (v >> 11) << 19 | ((v >> 5) & 63) << 10 | (v & 31) << 3 | 0x030103);
        }
    } else {
        generic<Target32, BlitCopy>(p, t, s, sourceBytes, count, ct);
    }
}

// A 2-byte source goes into a 16-bit target unchanged in the opaque paths.
template <BlitterSlot Slot>
void copy16(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
            const ColorTransform &ct) {
    // Both the copy slot and the pixel-alpha slot use this, since 2-byte sources carry no alpha of
    // their own.
    if (sourceBytes == 2)
        std::memcpy(t, s, size_t(count) * 2);
    else
        generic<Target16, Slot>(p, t, s, sourceBytes, count, ct);
}

// Fading a 2-byte source into a 5-6-5 target works on the native channel widths.
void fade16(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
            const ColorTransform &ct) {
    if (sourceBytes != 2) {
        generic<Target16, BlitFade>(p, t, s, sourceBytes, count, ct);
        return;
    }
    const int a = ct.alpha;
    // The +64 keeps the product non-negative because a channel difference is at least -63, and
    // subtracting a/4 removes that bias. With a = 128, sv = 31 and dv = 0, the result is 47 - 32 =
    // 15.
    auto mix = [a](int sv, int dv) { return dv + (((sv - dv + 64) * a) >> 8) - a / 4; };
    for (; count > 0; --count, t += 2, s += 2) {
        int sv = int(load16(s)), dv = int(load16(t));
        int r = mix(sv >> 11, dv >> 11), g = mix((sv >> 5) & 63, (dv >> 5) & 63), b = mix(sv & 31, dv & 31);
        // The masks keep each channel inside its own field, so one cannot spill into the next.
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
    // copy32Usual took t and count by value, so this pass runs over the same pixels it just wrote
    // and sets their alpha bytes.
    for (; count > 0; --count, t += 4) store32(t, load32(t) | 0xFF000000u);
}

void pixelAlphaMemory(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                      const ColorTransform &ct) {
    if (sourceBytes != 4) {
        copyMemory(p, t, s, sourceBytes, count, ct);
        return;
    }
    const TargetFormat f(p);
    for (; count > 0; --count, t += 4, s += 4) {
        uint32_t alpha = s[3];
        if (alpha == 255) {
            std::memcpy(t, s, 4);
        } else if (alpha != 0) {
            // Partly transparent pixels blend their colour with the target but store the source's
            // own alpha. An alpha of 0 leaves the target untouched.
            Channels c = blend(Target32::read(f, t), {s[2], s[1], s[0], alpha}, alpha);
            store32(t, alpha << 24 | c.r << f.redShift | c.g << f.greenShift | c.b << f.blueShift);
        }
    }
}

template <class Target>
BlitterSet genericSet() {
    // The array is indexed by slot, so these entries must follow the BlitterSlot order.
    return {generic<Target, BlitCopy>,      generic<Target, BlitColor>,         generic<Target, BlitFade>,
            generic<Target, BlitFadeColor>, generic<Target, BlitPixelAlpha>,    generic<Target, BlitPixelAlphaColor>,
            generic<Target, BlitPixelFade>, generic<Target, BlitPixelFadeColor>};
}

}  // namespace

BlitterSet blittersFor(const PaintInfo &paint) {
    switch (paint.bytesPerPixel) {
    case 4: {
        BlitterSet set = genericSet<Target32>();
        bool usual = paint.redShift == 16 && paint.greenShift == 8 && paint.blueShift == 0;
        if (usual) {
            set[BlitCopy] = copy32Usual;
            set[BlitColor] = colorUsual32;
            set[BlitFade] = fadeUsual32;
            set[BlitFadeColor] = fadeColorUsual32;
            // BlitPixelAlpha keeps the generic kernel in this layout.
            set[BlitPixelAlphaColor] = pixelAlphaColorUsual32;
            set[BlitPixelFade] = pixelFadeUsual32;
            set[BlitPixelFadeColor] = pixelFadeColorUsual32;
        }
        // These are applied after the usual-layout ones, so a memory target's copy slot uses
        // copyMemory.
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
        // fade16 uses fixed 5-6-5 field positions, so it is installed only when the shifts and
        // masks match exactly.
        bool native565 = paint.redShift == 11 && paint.greenShift == 5 && paint.blueShift == 0 &&
                         paint.redMask == 0xF800 && paint.greenMask == 0x07E0 && paint.blueMask == 0x001F;
        if (native565) set[BlitFade] = fade16;
        return set;
    }
    // Any other pixel size yields an all-null set.
    default: return BlitterSet{};
    }
}

}  // namespace tessary
