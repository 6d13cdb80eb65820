/*
 * Blends runs of source pixels onto a 32-bit target in six modes: colour transform, node fade,
 * node fade with colour, and three modes driven by each pixel's own alpha. With SSE2, 3- and
 * 4-byte sources are handled four pixels at a time and the scalar span kernel finishes the last
 * one to three. 2-byte sources, per-pixel-alpha modes on 3-byte sources, and builds without SSE2
 * use the scalar span for the whole run. The mode is a template parameter, so each exported
 * function compiles to its own loop.
 */
#include "render/usual32_blitters.h"

#include "render/span_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessary {

namespace {

using namespace kernels;

// Source widths other than 2, 3 or 4 bytes draw nothing.
template <BlitterSlot Slot>
void scalarRun(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
               const ColorTransform &ct) {
    switch (sourceBytes) {
    case 2: span<Target32, 2, Slot>(p, t, s, count, ct); break;
    case 3: span<Target32, 3, Slot>(p, t, s, count, ct); break;
    case 4: span<Target32, 4, Slot>(p, t, s, count, ct); break;
    default: break;
    }
}

#if defined(__SSE2__)

// Four source pixels as 0x??RRGGBB words; a 3-byte run is read without touching the byte after it.
template <int SourceBytes>
inline __m128i loadFour(const uint8_t *s) {
    // For 3 bytes the fourth pixel, starting at byte 9, is loaded from byte 8 and shifted right by
    // 8, so bytes 8 to 11 are read and byte 12 never is; the top byte of the other three words
    // holds the next pixel's first byte.
    if constexpr (SourceBytes == 4)
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    else
        return _mm_setr_epi32(int(load32(s)), int(load32(s + 3)), int(load32(s + 6)), int(load32(s + 8) >> 8));
}

// Channel values of two pixels in 16-bit lanes (blue, green, red, alpha each), transformed.
struct Lanes {
    __m128i multiplier, adder, alpha, rest, low8;

    // The alpha lanes get multiplier and adder 0, so transform leaves them 0; rest is 255 minus
    // the node alpha.
    explicit Lanes(const ColorTransform &ct)
        : multiplier(_mm_setr_epi16(ct.blueMultiplier, ct.greenMultiplier, ct.redMultiplier, 0, ct.blueMultiplier,
                                    ct.greenMultiplier, ct.redMultiplier, 0)),
          adder(
              _mm_setr_epi16(ct.blueAdder, ct.greenAdder, ct.redAdder, 0, ct.blueAdder, ct.greenAdder, ct.redAdder, 0)),
          alpha(_mm_set1_epi16(ct.alpha)),
          rest(_mm_set1_epi16(short(255 - ct.alpha))),
          low8(_mm_set1_epi16(0xFF)) {}

    // Per lane (c * multiplier >> 8) + adder, keeping the low 8 bits. Example: channel 200,
    // multiplier 128 and adder 10 give 110.
    __m128i transform(__m128i c) const {
        return _mm_and_si128(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(c, multiplier), 8), adder), low8);
    }
    // (d * (255 - alpha) + c * alpha) >> 8; with 8-bit inputs the sum stays within 16 unsigned
    // bits. Example: target 100, source 200 and alpha 128 give 149.
    __m128i blend(__m128i d, __m128i c) const {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, rest), _mm_mullo_epi16(c, alpha)), 8);
    }
};

constexpr bool perPixelAlpha(BlitterSlot slot) {
    return slot == BlitPixelAlphaColor || slot == BlitPixelFade || slot == BlitPixelFadeColor;
}

// Each pixel's own alpha in all four lanes of that pixel.
inline __m128i alphaLanes(__m128i channels) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF); }

template <int SourceBytes, BlitterSlot Slot>
void run(const PaintInfo &p, uint8_t *t, const uint8_t *s, int32_t count, const ColorTransform &ct) {
    // A 3-byte load carries a neighbour's byte where alpha would be, so the per-pixel alpha modes
    // may only run on 4-byte sources.
    static_assert(!perPixelAlpha(Slot) || SourceBytes == 4);
    const Lanes lanes(ct);
    // colorBits clears each target word's top byte; alphaBits picks out each source pixel's alpha
    // byte.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), colorBits = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    for (; count >= 4; count -= 4, t += 16, s += 4 * SourceBytes) {
        const __m128i source = loadFour<SourceBytes>(s);
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t));
        // Bytes widen to 16-bit lanes: lo holds pixels 0 and 1, hi holds pixels 2 and 3.
        __m128i lo = _mm_unpacklo_epi8(source, zero), hi = _mm_unpackhi_epi8(source, zero);
        // Taken before the colour transform, which zeroes the alpha lanes.
        const __m128i pixelLo = alphaLanes(lo), pixelHi = alphaLanes(hi);
        if constexpr (withColor(Slot)) {
            lo = lanes.transform(lo);
            hi = lanes.transform(hi);
        }
        const __m128i targetLo = _mm_unpacklo_epi8(target, zero), targetHi = _mm_unpackhi_epi8(target, zero);
        __m128i out;
        if constexpr (Slot == BlitFade || Slot == BlitFadeColor) {
            out = _mm_packus_epi16(lanes.blend(targetLo, lo), lanes.blend(targetHi, hi));
        } else if constexpr (Slot == BlitPixelFade || Slot == BlitPixelFadeColor) {
            // Pixel alpha times node alpha, every pixel blended, even at 0 and 255.
            const __m128i qLo = _mm_srli_epi16(_mm_mullo_epi16(pixelLo, lanes.alpha), 8);
            const __m128i qHi = _mm_srli_epi16(_mm_mullo_epi16(pixelHi, lanes.alpha), 8);
            // q is pixel alpha times node alpha over 256: alpha 128 at node alpha 255 gives 127,
            // and 255 at 255 gives 254, so even a fully opaque pixel blends with weight 254.
            auto mix = [&](__m128i d, __m128i c, __m128i q) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, q)), _mm_mullo_epi16(c, q)),
                                      8);
            };
            out = _mm_packus_epi16(mix(targetLo, lo, qLo), mix(targetHi, hi, qHi));
        } else if constexpr (Slot == BlitPixelAlphaColor) {
            // Opaque pixels take the changed colour as it is; transparent ones leave the target alone.
            auto mix = [&](__m128i d, __m128i c, __m128i q) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, q)), _mm_mullo_epi16(c, q)),
                                      8);
            };
            // The pixel's own alpha, not the node's, weights this blend.
            const __m128i blended = _mm_packus_epi16(mix(targetLo, lo, pixelLo), mix(targetHi, hi, pixelHi));
            const __m128i changed = _mm_packus_epi16(lo, hi);
            const __m128i alpha = _mm_and_si128(source, alphaBits);
            // opaque is all ones where the alpha byte is 255 and clear where it is 0; each 32-bit
            // lane covers one pixel.
            const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBits), clear = _mm_cmpeq_epi32(alpha, zero);
            out = _mm_or_si128(_mm_and_si128(opaque, changed), _mm_andnot_si128(opaque, blended));
            out = _mm_and_si128(out, colorBits);
            // Clear pixels keep the whole target word, top byte included, so this path stores its
            // own result and skips the common store.
            out = _mm_or_si128(_mm_and_si128(clear, target), _mm_andnot_si128(clear, out));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(t), out);
            continue;
        } else {
            out = _mm_packus_epi16(lo, hi);
        }
        // The top byte carries no channel: it is left 0.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(t), _mm_and_si128(out, colorBits));
    }
    // The last one to three pixels go through the scalar span.
    if (count > 0) span<Target32, SourceBytes, Slot>(p, t, s, count, ct);
}

// Per-pixel alpha modes take the vector path only for 4-byte sources, the other modes for 3- and
// 4-byte sources; everything else runs scalar.
template <BlitterSlot Slot>
void usual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
             const ColorTransform &ct) {
    if constexpr (perPixelAlpha(Slot)) {
        if (sourceBytes == 4)
            run<4, Slot>(p, t, s, count, ct);
        else
            scalarRun<Slot>(p, t, s, sourceBytes, count, ct);
    } else {
        if (sourceBytes == 3)
            run<3, Slot>(p, t, s, count, ct);
        else if (sourceBytes == 4)
            run<4, Slot>(p, t, s, count, ct);
        else
            scalarRun<Slot>(p, t, s, sourceBytes, count, ct);
    }
}

#else

template <BlitterSlot Slot>
void usual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
             const ColorTransform &ct) {
    scalarRun<Slot>(p, t, s, sourceBytes, count, ct);
}

#endif

}  // namespace

// Each exported entry point fixes one mode.
void colorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                  const ColorTransform &ct) {
    usual32<BlitColor>(p, t, s, sourceBytes, count, ct);
}

void fadeUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                 const ColorTransform &ct) {
    usual32<BlitFade>(p, t, s, sourceBytes, count, ct);
}

void fadeColorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                      const ColorTransform &ct) {
    usual32<BlitFadeColor>(p, t, s, sourceBytes, count, ct);
}

void pixelAlphaColorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                            const ColorTransform &ct) {
    usual32<BlitPixelAlphaColor>(p, t, s, sourceBytes, count, ct);
}

void pixelFadeUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                      const ColorTransform &ct) {
    usual32<BlitPixelFade>(p, t, s, sourceBytes, count, ct);
}

void pixelFadeColorUsual32(const PaintInfo &p, uint8_t *t, const uint8_t *s, int sourceBytes, int32_t count,
                           const ColorTransform &ct) {
    usual32<BlitPixelFadeColor>(p, t, s, sourceBytes, count, ct);
}

}  // namespace tessary
