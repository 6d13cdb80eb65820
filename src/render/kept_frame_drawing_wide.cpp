// The kept-frame loops compiled for 32-byte moves, used when the processor has AVX2. Every header
// comes before the target switch, so no shared inline code is compiled for the wider processor.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "render/paint_info.h"
#include "render/pixel_block.h"
#include "render/rect.h"
#include "render/screen_copy.h"
#include "render/span_kernels.h"

namespace tessary {

#if defined(__x86_64__) || defined(__i386__)

bool wideMovesAvailable() { return __builtin_cpu_supports("avx2"); }

// Clang has no GCC target pragma; its attribute pragma gives every function below the same target.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {

using namespace kernels;

inline void move16(uint8_t *d, const uint8_t *s) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_loadu_si128(reinterpret_cast<const __m128i *>(s)));
}
constexpr size_t kChunkBytes = 32;
inline __m256i loadChunk(const uint8_t *s) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s)); }
inline void storeChunk(uint8_t *d, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), v); }

#include "render/kept_frame_loops.inc"

}  // namespace

void drawKeptFormWide(const PaintInfo &paint, const ScreenCopy *copy, const PixelBlock &block, const Rect &area,
                      const Rect &visible, int32_t lastRow) {
    drawKeptForm(paint, copy, block, area, visible, lastRow);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

bool wideMovesAvailable() { return false; }

void drawKeptFormWide(const PaintInfo &, const ScreenCopy *, const PixelBlock &, const Rect &, const Rect &, int32_t) {}

#endif

}  // namespace tessary
