// Drawing run-length frames: the opaque copy against a plain row copy of the same area, clipping
// that skips hidden segments, per-pixel blending, and the cost of rereading a deferred frame.

#include <SDL/SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "data/stream.h"
#include "ratio_report.h"
#include "render/paint_info.h"
#include "render/sprite_resource.h"

namespace {

using namespace tessary;

constexpr int kSide = 128;

// Scene builds one frame and encodes it. It reads the frame back through a stream over the encoded
// bytes and binds painting to a 640x480 surface. Members are destroyed in reverse order, so the
// sprite and then the stream go before the payload they read from.
struct Scene {
    std::vector<uint8_t> payload;
    RWopsPtr stream;
    std::unique_ptr<SpriteResource> sprite;
    SDL_Surface *surface = nullptr;
    PaintInfo paint;

    explicit Scene(bool deferred, bool translucent) {
        StoredStringState &s = storedStringState();
        // The process-wide name state is set before the encoder and the reader run, so both work
        // under the same settings.
        s = StoredStringState{true, true, 5, 0};
        RgbaImage im(kSide, kSide);
        // Cells of 16 pixels are skipped when (x / 16 + y / 16) % 4 is 3. On the first band of
        // rows, cells 3 and 7 are empty, so each line there holds two runs of 48 pixels.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if ((x / 16 + y / 16) % 4 != 3)  // a few gaps, so lines have several segments
                    im.set(x, y, uint8_t(x * 2), uint8_t(y * 2), uint8_t(x ^ y), translucent ? 160 : 255);
        SpriteEncoder encoder("bench", 1);
        encoder.addFrame(encoder.addAction("a", 1), im);
        SpriteEncodeOptions options;
        options.deferred = deferred;
        // Only the deferred scene is compressed; every other scene draws the same plain payload,
        // so their ratios differ only in clip, blending or the copy.
        options.compress = deferred;
        payload = encoder.payload(options);
        stream.reset(SDL_RWFromConstMem(payload.data(), int(payload.size())));
        // The stream is lent, not taken, so the Scene keeps it alive for as long as the sprite may
        // read from it.
        sprite = readSpriteResource(stream.get(), stream.get());
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        paint.bindSurface(surface);
    }
    // Painting is unbound before the surface is freed, so it never holds pixels of a freed
    // surface.
    ~Scene() {
        paint.unbind();
        SDL_FreeSurface(surface);
    }
    // The action lookup runs inside every timed iteration.
    SpriteFrame &frame() { return sprite->findAction("a")->frame(0); }
};

// ClobberMemory after each draw keeps the compiler from dropping the writes to the surface.
void drawLoop(benchmark::State &state, Scene &scene, const ColorTransform &transform, const Rect &clip) {
    for (auto _ : state) {
        drawFrame(scene.paint, scene.frame(), 100, 100, transform, clip);
        benchmark::ClobberMemory();
    }
}

// opaqueDraw is the reference for every other ratio except its own against rowCopy.
void opaqueDraw(benchmark::State &state) {
    Scene scene(false, false);
    drawLoop(state, scene, ColorTransform{}, scene.paint.bounds());
}

// The floor: copying the frame's area row by row with no decoding at all.
void rowCopy(benchmark::State &state) {
    Scene scene(false, false);
    std::vector<uint32_t> source(size_t(kSide) * kSide, 0x123456);
    for (auto _ : state) {
        // Each row copies 128 pixels of 4 bytes, so one iteration moves 128 × 512 = 65536 bytes.
        for (int y = 0; y < kSide; ++y)
            std::memcpy(scene.paint.pixels + (100 + y) * scene.paint.pitch + 400, &source[size_t(y) * kSide],
                        kSide * 4);
        benchmark::ClobberMemory();
    }
}

void clippedToAStrip(benchmark::State &state) {
    Scene scene(false, false);
    // The clip spans x 100 to 227 and y 100 to 107: the frame's top 128 / 16 = 8 rows at full
    // width.
    drawLoop(state, scene, ColorTransform{}, Rect{100, 100, 100 + kSide - 1, 100 + kSide / 16 - 1});
}

void clippedToAColumn(benchmark::State &state) {
    Scene scene(false, false);
    // Only the frame's right 8 columns (x 220 to 227) are kept, over the surface's full height.
    drawLoop(state, scene, ColorTransform{}, Rect{100 + kSide - 8, 0, 100 + kSide - 1, 479});
}

void translucentFadedColoured(benchmark::State &state) {
    Scene scene(false, true);
    ColorTransform t;
    // The transform is applied on top of the frame's alpha of 160, so every drawn pixel is
    // blended.
    t.set(200, 0, 128, 0, 255, 30, 180);
    drawLoop(state, scene, t, scene.paint.bounds());
}

void deferredDraw(benchmark::State &state) {
    Scene scene(true, false);
    drawLoop(state, scene, ColorTransform{}, scene.paint.bounds());
}

// The registered names must match the strings in main's ratio list.
BENCHMARK(opaqueDraw);
BENCHMARK(rowCopy);
BENCHMARK(clippedToAStrip);
BENCHMARK(clippedToAColumn);
BENCHMARK(translucentFadedColoured);
BENCHMARK(deferredDraw);

}  // namespace

// Each entry gives a ratio's name, the benchmark measured and the one it is compared with;
// strip_clip_cost, for instance, sets clippedToAStrip against opaqueDraw.
int main(int argc, char **argv) {
    return tessary::bench::runAndReportRatios(argc, argv,
                                              {{"opaque_draw_cost", "opaqueDraw", "rowCopy"},
                                               {"strip_clip_cost", "clippedToAStrip", "opaqueDraw"},
                                               {"column_clip_cost", "clippedToAColumn", "opaqueDraw"},
                                               {"blend_cost", "translucentFadedColoured", "opaqueDraw"},
                                               {"deferred_cost", "deferredDraw", "opaqueDraw"}});
}
