// Pictures encoded by the writer, read back and drawn into every kind of target, compared pixel
// by pixel with results computed from the blending arithmetic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel_reference.h"
#include "render/paint_info.h"
#include "sprite_test_support.h"

namespace tessary {
namespace {

using namespace testing_support;

// Inclusive start and end columns of a segment, as the writer is expected to produce them.
struct Segment {
    int32_t start, end;
};

// A 10 x 4 picture: an opaque line, a line with every alpha case (and an alpha-0 pixel kept
// inside a segment by the merge gap), an empty line, and a line with a one-pixel segment.
RgbaImage testPicture() {
    RgbaImage im(10, 4);
    const uint8_t opaque[10][3] = {{255, 255, 255}, {0, 0, 0},     {1, 2, 3},   {250, 128, 7}, {9, 200, 100},
                                   {77, 66, 55},    {128, 0, 255}, {255, 0, 0}, {0, 255, 0},   {0, 0, 255}};
    for (int x = 0; x < 10; ++x) im.set(x, 0, opaque[x][0], opaque[x][1], opaque[x][2]);
    const uint8_t alphas[10] = {255, 128, 0, 1, 254, 255, 0, 0, 200, 255};
    // Row 1 is drawn with mergeGap 1. The lone alpha-0 pixel at column 2 stays inside the first
    // segment, while the two at columns 6 and 7 split the line into 0 to 5 and 8 to 9.
    for (int x = 0; x < 10; ++x) im.set(x, 1, uint8_t(20 * x), uint8_t(255 - 20 * x), 180, alphas[x]);
    im.set(4, 3, 10, 20, 30);
    im.set(7, 3, 200, 100, 50);
    im.set(8, 3, 60, 70, 80);
    return im;
}

// Row 3's pixels at 4, 7 and 8 form two segments because two empty columns separate them; row 2
// has nothing to draw.
const std::vector<std::vector<Segment>> kSegments = {{{0, 9}}, {{0, 5}, {8, 9}}, {}, {{4, 4}, {7, 8}}};

// The source bytes of a picture pixel in a segment of `bytes` per pixel.
std::vector<uint8_t> sourceBytes(const uint8_t *rgba, int bytes) {
    if (bytes == 2) {
        // The 2-byte form keeps the top 5, 6 and 5 bits little-endian, so (250, 128, 7) packs to
        // 0xFC00, stored as 00 FC. Wider forms store blue, green, red and, for 4 bytes, alpha, the
        // order referencePixel reads back.
        uint32_t v = uint32_t(rgba[0] >> 3) << 11 | uint32_t(rgba[1] >> 2) << 5 | uint32_t(rgba[2] >> 3);
        return {uint8_t(v), uint8_t(v >> 8)};
    }
    if (bytes == 3) return {rgba[2], rgba[1], rgba[0]};
    return {rgba[2], rgba[1], rgba[0], rgba[3]};
}

// depth and the three masks go to makeSurface; memory instead binds a plain 32-bit buffer.
struct TargetCase {
    const char *name;
    int depth;
    uint32_t r, g, b;
    bool memory;
};

const TargetCase kTargets[] = {
    {"16-bit 5-6-5", 16, 0xF800, 0x07E0, 0x001F, false},      {"16-bit 5-5-5", 16, 0x7C00, 0x03E0, 0x001F, false},
    {"24-bit BGR", 24, 0xFF0000, 0x00FF00, 0x0000FF, false},  {"24-bit RGB", 24, 0x0000FF, 0x00FF00, 0xFF0000, false},
    {"32-bit XRGB", 32, 0xFF0000, 0x00FF00, 0x0000FF, false}, {"32-bit XBGR", 32, 0x0000FF, 0x00FF00, 0xFF0000, false},
    {"memory ARGB", 32, 0xFF0000, 0x00FF00, 0x0000FF, true},
};

struct TransformCase {
    const char *name;
    ColorTransform transform;
};

ColorTransform make(uint8_t rm, uint8_t ra, uint8_t gm, uint8_t ga, uint8_t bm, uint8_t ba, uint8_t a) {
    ColorTransform t;
    t.set(rm, ra, gm, ga, bm, ba, a);
    return t;
}

const TransformCase kTransforms[] = {
    {"identity", ColorTransform::identityTransform()},
    {"colour by multipliers and a fixed channel", make(128, 0, 0, 77, 255, 0, 255)},
    {"colour by an adder", make(255, 0, 255, 0, 0, 200, 255)},
    {"half transparent", make(255, 0, 255, 0, 255, 0, 128)},
    {"invisible", make(255, 0, 255, 0, 255, 0, 0)},
    {"faded and coloured", make(100, 0, 255, 0, 0, 50, 77)},
    {"nearly invisible and coloured", make(0, 255, 30, 0, 255, 0, 1)},
};

uint32_t backgroundPixel(int x, int y, const SDL_PixelFormat &f) {
    // A hash of the position that gives the same value on each call for the same pixel, so the
    // fill before drawing and the expectation afterwards agree.
    uint32_t seed = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u + 12345u);
    seed ^= seed >> 13;
    seed *= 0x5bd1e995u;
    seed ^= seed >> 15;
    // Masking keeps only colour bits the target holds, so the value reads back unchanged.
    uint32_t mask = f.Rmask | f.Gmask | f.Bmask;
    return seed & mask;
}

enum class Storage { RawBlocks, CompressedBlocks, CompressedEntry, DeferredFrames };
const char *const kStorageNames[] = {"raw blocks", "compressed blocks", "compressed entry", "deferred frames"};

TEST(SpriteDrawing, EncodedPicturesDrawAsTheArithmeticSaysOnEveryTarget) {
    // The hot spot (3, 1) drawn at (5, 3) puts the picture's top-left at (2, 2). It then covers
    // columns 2 to 11 and rows 2 to 5 of the 20 x 10 target, leaving background on every side.
    const int W = 20, H = 10, X = 5, Y = 3, hotX = 3, hotY = 1;
    const RgbaImage picture = testPicture();
    // Each of the 3 × 4 combinations encodes the picture and loads a new archive from it.
    for (int opaqueBytes : {2, 3, 4}) {
        for (Storage storage :
             {Storage::RawBlocks, Storage::CompressedBlocks, Storage::CompressedEntry, Storage::DeferredFrames}) {
            const char *storageName = kStorageNames[int(storage)];
            SCOPED_TRACE(std::string(storageName) + ", source bytes " + std::to_string(opaqueBytes));
            SpriteEncoder encoder("pictures\\test.bmp", 7);
            encoder.addFrame(encoder.addAction("walk", 3), picture, hotX, hotY);
            SpriteEncodeOptions options;
            options.opaqueBytes = opaqueBytes;
            options.mergeGap = 1;
            // Compressed-block and deferred storage both compress the blocks; only the deferred
            // one also defers the frame.
            options.compress = storage == Storage::CompressedBlocks || storage == Storage::DeferredFrames;
            options.deferred = storage == Storage::DeferredFrames;
            auto loaded = loadArchiveOf({spriteEntry(encoder, options, storage == Storage::CompressedEntry)});
            ASSERT_TRUE(loaded);
            SpriteResource *sprite = loaded->archive.findSprite("game\\pictures\\test.bmp");
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->id, 7u);
            SpriteAction *action = sprite->findAction("walk");
            ASSERT_NE(action, nullptr);
            ASSERT_EQ(action->frameCount(), 1);
            SpriteFrame &frame = action->frame(0);
            ASSERT_EQ(frame.deferred(), storage == Storage::DeferredFrames);
            // Deferred frames have no pixels until this call; every storage must load here.
            ASSERT_TRUE(frame.ensurePixels());
            // The writer's segmentation is the one the expectations below are built on.
            for (int32_t y = 0; y < 4; ++y) {
                auto segs = frame.pixelBlock->segments(y);
                ASSERT_EQ(segs.size(), kSegments[size_t(y)].size()) << "line " << y;
                for (size_t i = 0; i < segs.size(); ++i) {
                    EXPECT_EQ(segs[i].startX(), kSegments[size_t(y)][i].start);
                    EXPECT_EQ(segs[i].endX(), kSegments[size_t(y)][i].end);
                    // Only row 1 has partial alpha, so only its segments blend and keep 4 bytes
                    // per pixel; the other rows use the chosen opaque size.
                    EXPECT_EQ(segs[i].blend(), y == 1);
                    EXPECT_EQ(segs[i].bytesPerPixel(), y == 1 ? 4 : opaqueBytes);
                }
            }
            // The drawing below starts from a frame whose pixels were released.
            frame.releasePixels();

            for (const TargetCase &tc : kTargets) {
                for (const TransformCase &xc : kTransforms) {
                    // Memory targets are only ever drawn with the identity transform.
                    if (tc.memory && !xc.transform.identity) continue;
                    SCOPED_TRACE(std::string(tc.name) + ", " + xc.name);
                    // Used only when the target is a memory buffer.
                    std::vector<uint32_t> buffer(size_t(W * H));
                    SurfacePtr surface;
                    PaintInfo paint;
                    if (tc.memory) {
                        ASSERT_TRUE(paint.bindMemory(buffer.data(), W, H));
                    } else {
                        surface = makeSurface(W, H, tc.depth, tc.r, tc.g, tc.b);
                        ASSERT_TRUE(surface);
                        ASSERT_TRUE(paint.bindSurface(surface.get()));
                    }
                    // Both binding paths leave a surface here, so one addressing lambda serves
                    // memory and SDL targets.
                    SDL_Surface *s = paint.surface;
                    const int bpp = s->format->BytesPerPixel;
                    auto at = [&](int x, int y) { return static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * bpp; };
                    for (int y = 0; y < H; ++y)
                        for (int x = 0; x < W; ++x) writeTargetPixel(at(x, y), bpp, backgroundPixel(x, y, *s->format));

                    drawFrame(paint, frame, X, Y, xc.transform, Rect{0, 0, W - 1, H - 1});

                    TargetDesc desc{s->format, tc.memory};
                    for (int y = 0; y < H; ++y) {
                        for (int x = 0; x < W; ++x) {
                            uint32_t expected = backgroundPixel(x, y, *s->format);
                            // Frame coordinates of the target pixel, found by undoing the draw
                            // position minus the hot spot; target (2, 2) is frame (0, 0).
                            int fx = x - (X - hotX), fy = y - (Y - hotY);
                            if (fy >= 0 && fy < 4) {
                                for (const Segment &seg : kSegments[size_t(fy)]) {
                                    if (fx < seg.start || fx > seg.end) continue;
                                    int bytes = fy == 1 ? 4 : opaqueBytes;
                                    auto src = sourceBytes(picture.at(fx, fy), bytes);
                                    // The background is the starting target value. Segments of a
                                    // line do not overlap, so at most one of them changes it.
                                    expected = referencePixel(desc, expected, src.data(), bytes, fy == 1, xc.transform);
                                }
                            }
                            ASSERT_EQ(readTargetPixel(at(x, y), bpp), expected) << "at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessary
