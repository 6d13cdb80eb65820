// A canvas pixel record, as a canvas actor's record stores it, expanded with the block method of
// any game format version. Pixels that read must write back to a record that reads as the same
// pixels; then they become a canvas that is hit-tested, drawn on with the pen between points the
// bytes after the record give, saved, resized and restored.
//
// Input: one byte (game format version, 1 + byte mod 29), the record, then pen positions.

#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>

#include "authoring/canvas_pixels_writer.h"
#include "data/decompress.h"
#include "render/canvas_pen.h"
#include "render/canvas_pixels.h"
#include "render/canvas_resource.h"
#include "render/collision_map.h"

namespace tessary::fuzz {
namespace {

void expectSameWhenWrittenBack(const CanvasPixels &pixels, uint32_t version) {
    MemoryWriteStream out;
    if (!writeCanvasPixels(out.rw(), pixels.flags, pixels.width(), pixels.height(), pixels.pixels(),
                           decompressMethodForVersion(int(version))))
        return;
    std::vector<uint8_t> record = out.take();
    InputStream again(record.data(), record.size());
    CanvasPixels back;
    if (!back.read(again.get()) || back.flags != pixels.flags || back.width() != pixels.width() ||
        back.height() != pixels.height() || back.pixels() != pixels.pixels())
        std::abort();
}

void drawWithThePen(CanvasResource &canvas, const uint8_t *data, size_t size) {
    CanvasPen pen;
    setPen(pen, data[0], 200, 40, 0.25, 1 + data[0] % 15);
    for (size_t at = 0; at + 8 <= size && at < 64; at += 8) {
        int32_t x, y;
        std::memcpy(&x, data + at, 4);
        std::memcpy(&y, data + at + 4, 4);
        if (at == 0) movePen(pen, x, y);
        lineTo(canvas, pen, x, y);
        putPixel(canvas, pen, y, x);
    }
}

}  // namespace
}  // namespace tessary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    if (size < 1) return 0;
    resetReaderState();
    uint32_t version = 1 + data[0] % 29;
    storedStringState().gameFormatVersion = int(version);
    InputStream input(data + 1, size - 1);
    if (!input.ok()) return 0;
    CanvasPixels pixels;
    if (pixels.read(input.get())) {
        expectSameWhenWrittenBack(pixels, version);
        size_t used = 1 + size_t(SDL_RWtell(input.get()));
        auto canvas = std::make_unique<CanvasResource>(RtString("board"), 0, 0, pixels.alpha());
        if (!canvas->pixels().assign(pixels.flags, pixels.width(), pixels.height(), pixels.pixels())) std::abort();
        canvas->canvasChanged();
        (void)canvas->collisionMap(nullptr);
        saveCanvas(*canvas);
        if (used < size) drawWithThePen(*canvas, data + used, size - used);
        canvas->resize(pixels.height() % 512, pixels.width() % 512);
        (void)canvas->collisionMap(nullptr);
        restoreCanvas(*canvas);
    }
    resetReaderState();
    return 0;
}
