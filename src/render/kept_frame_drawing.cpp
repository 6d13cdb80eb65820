/*
 * Draws kept frames with unchanged colours by copying runs from a screen-format form of the block,
 * which is built for one screen format and cached on the block. The chunk helpers here are defined
 * for 16-byte moves and the shared loops are included after them. The wide variant compiles the
 * same loops for 32-byte moves. Which of the two is used is decided once, on the first call.
 */
#include "render/kept_frame_drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/paint_info.h"
#include "render/pixel_block.h"
#include "render/screen_copy.h"
#include "render/span_kernels.h"

namespace tessary {

void drawKeptFormWide(const PaintInfo &paint, const ScreenCopy *copy, const PixelBlock &block, const Rect &area,
                      const Rect &visible, int32_t lastRow);
bool wideMovesAvailable();

namespace {

using namespace kernels;

#if defined(__SSE2__)
inline void move16(uint8_t *d, const uint8_t *s) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_loadu_si128(reinterpret_cast<const __m128i *>(s)));
}
constexpr size_t kChunkBytes = 16;
inline __m128i loadChunk(const uint8_t *s) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(s)); }
inline void storeChunk(uint8_t *d, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i *>(d), v); }
#else
// Without SSE2 the same 16-byte moves go through memmove and a two-word chunk.
inline void move16(uint8_t *d, const uint8_t *s) { std::memmove(d, s, 16); }
struct Chunk {
    uint64_t a, b;
};
constexpr size_t kChunkBytes = 16;
inline Chunk loadChunk(const uint8_t *s) {
    Chunk c;
    std::memcpy(&c, s, 16);
    return c;
}
inline void storeChunk(uint8_t *d, Chunk c) { std::memcpy(d, &c, 16); }
#endif

#include "render/kept_frame_loops.inc"

// Rebuilds the cached form whenever its format key differs from the target's. When the stored
// block already is in the screen's format, no copy is made.
const ScreenForm &screenFormFor(const PixelBlock &block, const PaintInfo &paint) {
    std::unique_ptr<ScreenForm> &form = block.screenForm();
    const ScreenFormatKey key = screenFormatKeyOf(paint);
    if (!form || form->format != key) {
        form = std::make_unique<ScreenForm>();
        form->format = key;
        form->storedIsScreen = ScreenCopy::storedIsScreenFormat(block, paint);
        if (!form->storedIsScreen) form->copy = ScreenCopy::make(block, paint);
    }
    return *form;
}

}  // namespace

// Memory targets and pixels of 3 or fewer bytes, other than 2, go the general blitter way.
bool keptDrawingFits(const PaintInfo &paint) {
    return !paint.memoryTarget && (paint.bytesPerPixel == 2 || paint.bytesPerPixel == 4);
}

void drawKeptFrame(const PaintInfo &paint, const PixelBlock &block, const Rect &area, const Rect &visible) {
    // A static local, so the processor test runs only on the first call.
    static const bool wide = wideMovesAvailable();
    const ScreenForm &form = screenFormFor(block, paint);
    // The block's own height bounds the lines, should the frame's size have been changed since.
    const int32_t lastRow = std::min(visible.y1, area.y0 + block.height() - 1);
    // A null copy means the loops read the stored block, which already is in screen format.
    const ScreenCopy *copy = form.storedIsScreen ? nullptr : form.copy.get();
    if (wide)
        drawKeptFormWide(paint, copy, block, area, visible, lastRow);
    else
        drawKeptForm(paint, copy, block, area, visible, lastRow);
}

}  // namespace tessary
