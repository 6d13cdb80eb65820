/*
 * Computes the value one target pixel should have after a source pixel is drawn over it.
 * referencePixel picks one of eight slots from the transform's identity, hasAlpha and hasColor
 * flags and the segment's blend bit. It widens source and target channels to 8 bits and tries
 * whole-pixel rules that return early. Otherwise it mixes each channel and packs the result back
 * into the target's format. readTargetPixel and writeTargetPixel move the bpp bytes a pixel
 * occupies to and from a 32-bit value.
 */
#pragma once
// Expected drawing results computed pixel by pixel from the written arithmetic, independent of
// the blitters: what one source pixel does to one target pixel for a given transform.

#include <SDL/SDL.h>

#include <cstdint>
#include <cstring>

#include "render/color_transform.h"

namespace tessary::testing_support {

struct TargetDesc {
    const SDL_PixelFormat *format;
    bool memory;  // 0xAARRGGBB buffer that keeps alpha
};

inline uint32_t readTargetPixel(const uint8_t *p, int bpp) {
    uint32_t v = 0;
    // Only bpp bytes are copied into v, which starts at zero, so the high bytes of 2- and 3-byte
    // pixels read as 0.
    std::memcpy(&v, p, size_t(bpp));
    return v;
}

inline void writeTargetPixel(uint8_t *p, int bpp, uint32_t v) { std::memcpy(p, &v, size_t(bpp)); }

// The target pixel after drawing `src` (srcBpp bytes) over `target`; `blendRun` is the segment's
// blend bit.
inline uint32_t referencePixel(const TargetDesc &desc, uint32_t target, const uint8_t *src, int srcBpp, bool blendRun,
                               const ColorTransform &c) {
    const SDL_PixelFormat &f = *desc.format;
    const int bpp = f.BytesPerPixel;
    enum { Copy, Colour, Fade, FadeColour, PAlpha, PAlphaColour, PFade, PFadeColour } slot;
    if (c.identity)
        slot = blendRun ? PAlpha : Copy;
    else if (c.hasAlpha)
        slot = c.hasColor ? (blendRun ? PFadeColour : FadeColour) : (blendRun ? PFade : Fade);
    else
        slot = blendRun ? PAlphaColour : Colour;

    // Source channels.
    uint32_t S[3], A = 255;  // r, g, b
    uint32_t v16 = srcBpp == 2 ? uint32_t(src[0] | src[1] << 8) : 0;
    if (srcBpp == 2) {
        // Channels are widened by shifting alone, so 5-bit 31 becomes 248 and 6-bit 63 becomes
        // 252.
        S[0] = (v16 >> 11) * 8, S[1] = ((v16 >> 5) & 63) * 4, S[2] = (v16 & 31) * 8;
    } else if (srcBpp == 3 && bpp == 3) {
        // A 3-byte source drawn onto a 3-byte target is read in the target's own byte order. Every
        // other source is stored blue, green, red, then alpha.
        S[0] = src[f.Rshift / 8], S[1] = src[f.Gshift / 8], S[2] = src[f.Bshift / 8];
    } else {
        S[0] = src[2], S[1] = src[1], S[2] = src[0];
        if (srcBpp == 4) A = src[3];
    }
    // Target channels as 8 bits.
    const uint32_t masks[3] = {f.Rmask, f.Gmask, f.Bmask};
    const uint8_t shifts[3] = {f.Rshift, f.Gshift, f.Bshift};
    const uint8_t losses[3] = {f.Rloss, f.Gloss, f.Bloss};
    uint32_t D[3];
    for (int i = 0; i < 3; ++i) {
        if (bpp == 4) D[i] = (target & masks[i]) >> shifts[i];
        if (bpp == 3) D[i] = (target >> (shifts[i] / 8 * 8)) & 0xFF;
        // 16-bit target channels are widened by their loss, so a 5-bit 31 reads as 248.
        if (bpp == 2) D[i] = ((target & masks[i]) >> shifts[i]) << losses[i];
    }
    const uint8_t mul[3] = {c.redMultiplier, c.greenMultiplier, c.blueMultiplier};
    const uint8_t add[3] = {c.redAdder, c.greenAdder, c.blueAdder};
    // The adder plus the multiplier-scaled source, wrapped to 8 bits. Source 200 with multiplier
    // 128 gives 100, and an adder of 200 then gives 300 & 0xFF = 44.
    auto T = [&](int i) { return (add[i] + S[i] * mul[i] / 256) & 0xFF; };
    const uint32_t a = c.alpha;

    // Whole-pixel rules first.
    if (bpp == 2 && srcBpp == 2 && (slot == Copy || slot == PAlpha)) return v16;
    if (bpp == 2 && srcBpp == 2 && slot == Fade && f.Rmask == 0xF800 && f.Gmask == 0x07E0 && f.Bmask == 0x1F) {
        // Works on the packed 5- and 6-bit values. With a = 128, source 31 and target 0, the
        // result is 0 + ((95 × 128) >> 8) − 32 = 15.
        auto mix = [&](int s, int d) { return d + (((s - d + 64) * int(a)) >> 8) - int(a) / 4; };
        int t = int(target);
        int r = mix(int(v16 >> 11), t >> 11), g = mix(int((v16 >> 5) & 63), (t >> 5) & 63),
            b = mix(int(v16 & 31), t & 31);
        return uint32_t(r << 11 | g << 5 | b);
    }
    bool usual = bpp == 4 && f.Rshift == 16 && f.Gshift == 8 && f.Bshift == 0;
    if (bpp == 4 && (slot == Copy || (desc.memory && slot == PAlpha && (srcBpp != 4 || A == 255)))) {
        if (srcBpp == 4 && (usual || desc.memory)) return uint32_t(src[0] | src[1] << 8 | src[2] << 16 | src[3] << 24);
        uint32_t top = desc.memory ? 0xFF000000u : 0;
        // A 5-6-5 source onto XRGB sets the low bits of each channel, so white 0xFFFF becomes
        // 0xFBFDFB.
        if (srcBpp == 2 && usual) return top | (v16 >> 11) << 19 | ((v16 >> 5) & 63) << 10 | (v16 & 31) << 3 | 0x030103;
        if (slot == Copy || desc.memory) return top | S[0] << f.Rshift | S[1] << f.Gshift | S[2] << f.Bshift;
    }

    uint32_t R[3];
    bool unchanged = false;
    for (int i = 0; i < 3; ++i) {
        switch (slot) {
        case Copy: R[i] = S[i]; break;
        case Colour: R[i] = T(i); break;
        // Dividing by 256 means even a = 255 loses a little: source 255 over target 0 gives 254.
        case Fade: R[i] = (D[i] * (255 - a) + S[i] * a) >> 8; break;
        case FadeColour: R[i] = (a * T(i) + D[i] * (255 - a)) >> 8; break;
        case PAlpha:
        case PAlphaColour: {
            uint32_t s = slot == PAlpha ? S[i] : T(i);
            if (srcBpp != 4 || A == 255)
                R[i] = s;
            else if (A == 0)
                unchanged = true;
            else
                R[i] = (D[i] * (255 - A) + s * A) >> 8;
            break;
        }
        case PFade:
        case PFadeColour: {
            // Source and transform alpha combine, so A = 200 with a = 128 gives q = 100. Sources
            // without alpha use (a × 255) >> 8.
            uint32_t q = srcBpp == 4 ? (A * a) >> 8 : (a * 255) >> 8;
            uint32_t s = slot == PFade ? S[i] : T(i);
            R[i] = (D[i] * (255 - q) + s * q) >> 8;
            break;
        }
        }
    }
    // An alpha-0 source pixel in a blend run leaves the target exactly as it was.
    if (unchanged) return target;
    if (bpp == 2) {
        uint32_t out = 0;
        // Each 8-bit channel drops its low bits again and is masked into place.
        for (int i = 0; i < 3; ++i) out |= ((R[i] >> losses[i]) << shifts[i]) & masks[i];
        return out;
    }
    uint32_t out = R[0] << f.Rshift | R[1] << f.Gshift | R[2] << f.Bshift;
    if (desc.memory && slot == PAlpha) out |= A << 24;  // partly transparent pixels keep their alpha
    return out;
}

}  // namespace tessary::testing_support
