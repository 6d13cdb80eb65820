// Kept frames drawn through their screen-format copies (and the four-at-a-time colour and fade
// blitters) against results computed pixel by pixel from the stored block: every target format,
// every stored pixel size, clipped on each side or not at all, with and without colour changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel_reference.h"
#include "render/paint_info.h"
#include "render/screen_copy.h"
#include "render/sprite_engine.h"
#include "render/sprite_node.h"
#include "sprite_test_support.h"
#include "tree_test_support.h"

namespace tessary {
namespace {

using namespace testing_support;

// Checks that drawing a kept frame gives the same pixels as a reference worked out from the
// frame's stored block. The first test encodes one mixed picture at each stored pixel size and
// reads it back. For every target format, colour change and placement it paints a fixed background
// on a 600 x 20 surface, draws the frame, and compares every pixel with expectedAt. The other
// tests use screenCopyBytes to follow the screen-format copy of a block. They expect a copy only
// after an unchanged draw into a format the stored pixels do not already match, and expect
// SpriteEngine::initialise to drop the copy when the new surface has another format.
constexpr int32_t kWidth = 560, kHeight = 14;

// The first line is one run of 560 pixels, far longer than any single move; the others are runs
// of 1 to 40 pixels between gaps, with soft ends and transparent pixels kept inside blended
// segments. The frame is large enough for the drawing to fetch screen lines ahead.
RgbaImage mixedPicture() {
    RgbaImage im(kWidth, kHeight);
    uint32_t seed = 99;
    // A linear congruential step whose shift drops the low 16 bits, so each call yields a value
    // below 65536 and the picture is identical on every run.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // Each channel wraps through the uint8_t cast; column 100, for example, gets (100, 44, 188)
    // because 300 and 700 are reduced modulo 256.
    for (int32_t x = 0; x < kWidth; ++x) im.set(x, 0, uint8_t(x), uint8_t(x * 3), uint8_t(x * 7));
    for (int32_t y = 1; y < kHeight; ++y) {
        // Every other row starts at column 0, 1 or 2, so runs do not line up from row to row.
        int32_t x = int32_t(next() % 3);
        while (x < kWidth) {
            const int32_t run = 1 + int32_t(next() % 40);
            const bool soft = next() % 3 == 0;
            for (int32_t i = 0; i < run && x < kWidth; ++i, ++x) {
                // Only the first and last pixel of a soft run get an alpha from 40 to 239; a run
                // of length 1 is its own first and last pixel.
                uint8_t alpha = soft && (i == 0 || i == run - 1) ? uint8_t(40 + next() % 200) : 255;
                im.set(x, y, uint8_t(next()), uint8_t(next()), uint8_t(next()), alpha);
            }
            // A gap of 1 to 5 columns is left unset between runs.
            x += 1 + int32_t(next() % 5);
        }
    }
    return im;
}

// The depth and channel masks are passed straight to makeSurface; the last entry repeats the first
// format, so that format is drawn again after the surface has been through other formats.
struct Target {
    const char *name;
    int depth;
    uint32_t r, g, b;
};

const Target kTargets[] = {
    {"32-bit XRGB", 32, 0xFF0000, 0x00FF00, 0x0000FF}, {"16-bit 5-6-5", 16, 0xF800, 0x07E0, 0x001F},
    {"32-bit XBGR", 32, 0x0000FF, 0x00FF00, 0xFF0000}, {"16-bit 5-5-5", 16, 0x7C00, 0x03E0, 0x001F},
    {"24-bit BGR", 24, 0xFF0000, 0x00FF00, 0x0000FF},  {"32-bit XRGB again", 32, 0xFF0000, 0x00FF00, 0x0000FF},
};

// Arguments follow ColorTransform::set: red multiplier, red adder, green multiplier, green adder,
// blue multiplier, blue adder, alpha.
ColorTransform make(uint8_t rm, uint8_t ra, uint8_t gm, uint8_t ga, uint8_t bm, uint8_t ba, uint8_t a) {
    ColorTransform t;
    t.set(rm, ra, gm, ga, bm, ba, a);
    return t;
}

struct TransformCase {
    const char *name;
    ColorTransform transform;
};

// One case for each flag combination: identity, alpha only, colour only, and colour with alpha
// together.
const TransformCase kTransforms[] = {
    {"unchanged", ColorTransform::identityTransform()},
    {"faded", make(255, 0, 255, 0, 255, 0, 160)},
    {"tinted", make(200, 0, 128, 0, 255, 0, 255)},
    {"tinted with a fixed channel and faded", make(100, 0, 0, 250, 255, 0, 77)},
};

// x and y give the frame's top left on the surface, and clip is an inclusive rectangle.
struct Placement {
    const char *name;
    int32_t x, y;
    Rect clip;
};

// The surface is 600 x 20.
const Placement kPlacements[] = {
    {"whole frame", 20, 3, Rect{0, 0, 599, 19}},
    {"columns clipped on both sides", 20, 3, Rect{37, 0, 501, 19}},
    {"rows clipped", 20, 3, Rect{0, 6, 599, 11}},
    {"one column", 20, 3, Rect{300, 0, 300, 19}},
    {"hanging off the top left", -45, -4, Rect{0, 0, 599, 19}},
    {"hanging off the right", 100, 8, Rect{0, 0, 599, 19}},
};

// Hashes the coordinates and masks the result to the colour channels, so the value is one the
// surface holds exactly and reads back unchanged.
uint32_t background(int32_t x, int32_t y, const SDL_PixelFormat &f) {
    uint32_t seed = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u + 777u);
    seed ^= seed >> 13;
    seed *= 0x5bd1e995u;
    seed ^= seed >> 15;
    return seed & (f.Rmask | f.Gmask | f.Bmask);
}

// What drawing the stored block must leave at (x, y), the frame's left column at fx0, top at fy0.
uint32_t expectedAt(const PixelBlock &block, const SDL_PixelFormat &format, int32_t x, int32_t y, int32_t fx0,
                    int32_t fy0, const Rect &clip, const ColorTransform &transform) {
    // Pixels outside the clip, above or below the frame, or in a column covered by no segment of
    // the row keep the background.
    uint32_t value = background(x, y, format);
    const int32_t fx = x - fx0, fy = y - fy0;
    if (!clip.contains(x, y) || fy < 0 || fy >= block.height()) return value;
    for (const SegmentEntry &segment : block.segments(fy)) {
        if (fx < segment.startX() || fx > segment.endX()) continue;
        // Steps to the source pixel at column fx within the segment, using the segment's own
        // stored pixel size.
        const uint8_t *source = block.pixels(segment) + (fx - segment.startX()) * segment.bytesPerPixel();
        return referencePixel(TargetDesc{&format, false}, value, source, segment.bytesPerPixel(), segment.blend(),
                              transform);
    }
    return value;
}

// 3 stored sizes x 6 targets x 4 transforms x 6 placements give 432 draws, each checked over all
// 12000 pixels.
TEST(KeptFrameDrawing, MatchesTheArithmeticForEveryTargetStoredSizeClipAndTransform) {
    NewestArchiveState archiveState;
    const RgbaImage picture = mixedPicture();
    for (int opaqueBytes : {2, 3, 4}) {
        SpriteEncoder encoder("mixed", 1);
        encoder.addFrame(encoder.addAction("a", 1), picture);
        SpriteEncodeOptions options;
        options.opaqueBytes = opaqueBytes;
        options.mergeGap = 2;
        ReadBack read = readBack(encoder.payload(options));
        ASSERT_TRUE(read.sprite);
        SpriteFrame &frame = read.sprite->findAction("a")->frame(0);
        ASSERT_TRUE(frame.pixelBlock);
        const PixelBlock &block = *frame.pixelBlock;
        for (const Target &target : kTargets) {
            auto surface = makeSurface(600, 20, target.depth, target.r, target.g, target.b);
            ASSERT_TRUE(surface);
            PaintInfo paint;
            ASSERT_TRUE(paint.bindSurface(surface.get()));
            const SDL_PixelFormat &format = *surface->format;
            const int bpp = format.BytesPerPixel;
            // Addresses through the pitch, because a row can be longer than width times bytes per
            // pixel.
            auto at = [&](int32_t x, int32_t y) {
                return static_cast<uint8_t *>(surface->pixels) + y * surface->pitch + x * bpp;
            };
            for (const TransformCase &tc : kTransforms) {
                for (const Placement &place : kPlacements) {
                    SCOPED_TRACE(std::string(target.name) + ", stored bytes " + std::to_string(opaqueBytes) + ", " +
                                 tc.name + ", " + place.name);
                    // Repaints the whole background before every draw, so each comparison sees
                    // only the effect of this draw.
                    for (int32_t y = 0; y < 20; ++y)
                        for (int32_t x = 0; x < 600; ++x) writeTargetPixel(at(x, y), bpp, background(x, y, format));
                    drawFrame(paint, frame, place.x, place.y, tc.transform, place.clip);
                    // ASSERT_EQ leaves the test at the first wrong pixel, with the scoped trace
                    // naming the case and the message naming the pixel.
                    for (int32_t y = 0; y < 20; ++y)
                        for (int32_t x = 0; x < 600; ++x)
                            ASSERT_EQ(readTargetPixel(at(x, y), bpp),
                                      expectedAt(block, format, x, y, place.x, place.y, place.clip, tc.transform))
                                << "at " << x << "," << y;
                }
            }
        }
    }
}

// The copy is left out where the stored pixels already are the screen's, made elsewhere, and
// remade for another format.
TEST(KeptFrameDrawing, KeepsACopyOnlyWhereTheStoredPixelsAreNotTheScreens) {
    NewestArchiveState archiveState;
    // Column 4 is never set, so every row splits into two runs.
    RgbaImage opaquePicture(8, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 8; ++x)
            if (x != 4) opaquePicture.set(x, y, uint8_t(30 * x), uint8_t(80 * y), 200);
    struct Case {
        int opaqueBytes;
        int depth;
        bool copied;
    } cases[] = {{4, 32, false}, {3, 32, true}, {2, 32, true}, {2, 16, false}, {3, 16, true}, {4, 16, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE("stored bytes " + std::to_string(c.opaqueBytes) + ", depth " + std::to_string(c.depth));
        SpriteEncoder encoder("p", 1);
        encoder.addFrame(encoder.addAction("a", 1), opaquePicture);
        SpriteEncodeOptions options;
        options.opaqueBytes = c.opaqueBytes;
        ReadBack read = readBack(encoder.payload(options));
        SpriteFrame &frame = read.sprite->findAction("a")->frame(0);
        auto surface = c.depth == 32 ? makeSurface(16, 8, 32, 0xFF0000, 0xFF00, 0xFF)
                                     : makeSurface(16, 8, 16, 0xF800, 0x07E0, 0x1F);
        PaintInfo paint;
        ASSERT_TRUE(paint.bindSurface(surface.get()));
        // A freshly read block starts with no copy.
        EXPECT_EQ(screenCopyBytes(*frame.pixelBlock), 0u);
        drawFrame(paint, frame, 2, 2, ColorTransform{}, paint.bounds());
        EXPECT_EQ(screenCopyBytes(*frame.pixelBlock) > 0, c.copied);
        // A colour change draws from the stored block and makes no copy of its own.
        ReadBack other = readBack(encoder.payload(options));
        SpriteFrame &tinted = other.sprite->findAction("a")->frame(0);
        drawFrame(paint, tinted, 2, 2, make(10, 0, 255, 0, 255, 0, 255), paint.bounds());
        EXPECT_EQ(screenCopyBytes(*tinted.pixelBlock), 0u);
    }
}

// A new video mode of another format drops the copies made for the old one; the same format keeps them.
TEST(KeptFrameDrawing, ANewScreenFormatDropsTheCopiesOfTheArchivesFrames) {
    SurfacePtr wide = makeSurface(32, 16, 32, 0xFF0000, 0xFF00, 0xFF),
               wideAgain = makeSurface(32, 16, 32, 0xFF0000, 0xFF00, 0xFF);
    SurfacePtr narrow = makeSurface(32, 16, 16, 0xF800, 0x07E0, 0x1F);
    SpriteEngine engine(wide.get());
    // The update callback does nothing, so draw only writes into the surface.
    engine.setScreenUpdate([](SDL_Surface *, std::span<SDL_Rect>) {});
    auto *sprite =
        static_cast<SpriteResource *>(engine.archive()->addResource(test::solidSprite("box", 4, 3, 0x8040C0)));
    engine.tree()->add(nullptr, std::make_unique<SpriteNode>(sprite, nullptr))->setPosition(5, 5);
    const PixelBlock &block = *sprite->findAction("main")->frame(0).pixelBlock;
    engine.draw();
    // The first draw into the 32-bit surface must leave a copy behind.
    const size_t wideCopy = screenCopyBytes(block);
    EXPECT_GT(wideCopy, 0u);
    engine.initialise(wideAgain.get());
    // A surface with the same masks keeps the copy at the same size.
    EXPECT_EQ(screenCopyBytes(block), wideCopy);
    engine.initialise(narrow.get());
    EXPECT_EQ(screenCopyBytes(block), 0u);
    // Drawing again after the format change makes a new copy for the 16-bit format.
    engine.draw();
    EXPECT_GT(screenCopyBytes(block), 0u);
    uint16_t shown;
    // Pixel (6, 6) lies inside the 4 x 3 box placed at (5, 5); it is read as one 16-bit value in
    // the order the surface stores it.
    std::memcpy(&shown, static_cast<uint8_t *>(narrow->pixels) + 6 * narrow->pitch + 6 * 2, 2);
    // 0x8040C0 in 5-6-5 is 16 << 11 | 16 << 5 | 24, which is 0x8218.
    EXPECT_EQ(shown, (0x80 >> 3) << 11 | (0x40 >> 2) << 5 | (0xC0 >> 3));
}

}  // namespace
}  // namespace tessary
