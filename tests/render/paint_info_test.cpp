// Drawing targets, transform composition and clipping.

#include <gtest/gtest.h>

#include <vector>

#include "render/paint_info.h"
#include "sprite_test_support.h"

namespace tessary {
namespace {

using namespace testing_support;

// Tests ColorTransform flags and composition, PaintInfo binding, blitter slot choice and clipped
// drawing. set recomputes the identity, alpha and colour flags from the seven values. compose
// applies the child after the parent: multipliers and alpha are scaled by 255, and adders wrap in
// 8 bits. An 8-bit surface binds with every blitter slot empty, so drawFrame leaves it untouched.
// The clipping test draws each frame twice: once clipped into a small surface, and once unclipped
// at an offset into a larger one, whose centre serves as the reference.
TEST(ColorTransformFlags, SettingRecomputesIdentityAlphaAndColour) {
    struct Case {
        uint8_t v[7];  // red mul, red add, green mul, green add, blue mul, blue add, alpha
        uint8_t identity, hasAlpha, hasColor;
    } cases[] = {
        {{255, 0, 255, 0, 255, 0, 255}, 1, 0, 0},
        {{255, 0, 255, 0, 255, 0, 254}, 0, 1, 0},
        {{255, 1, 255, 0, 255, 0, 255}, 0, 0, 1},
        {{255, 0, 255, 0, 0, 0, 0}, 0, 1, 1},
    };
    // Each row changes one thing from the identity: alpha 254 alone sets only hasAlpha, a red
    // adder of 1 alone sets only hasColor, and zeroing the blue multiplier and alpha sets both.
    for (const Case &c : cases) {
        ColorTransform t;
        t.set(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6]);
        EXPECT_EQ(t.identity, c.identity);
        EXPECT_EQ(t.hasAlpha, c.hasAlpha);
        EXPECT_EQ(t.hasColor, c.hasColor);
    }
}

TEST(ColorTransformCompose, ChildAfterParentWithAddersWrapping) {
    ColorTransform parent, child;
    parent.set(200, 100, 255, 0, 0, 250, 128);
    child.set(128, 10, 0, 40, 255, 20, 200);
    ColorTransform r = ColorTransform::compose(parent, child);
    // Red multiplier 200 * 128 / 255 is 100; red adder 10 + 100 * 128 / 255 is 60; alpha 128 * 200
    // / 255 is 100. The green adder is just the child's 40 because the parent's is 0.
    EXPECT_EQ(r.redMultiplier, 200 * 128 / 255);
    EXPECT_EQ(r.redAdder, 10 + 100 * 128 / 255);
    EXPECT_EQ(r.greenMultiplier, 0);
    EXPECT_EQ(r.greenAdder, 40);
    EXPECT_EQ(r.blueAdder, uint8_t(20 + 250));  // 270 stored in 8 bits
    EXPECT_EQ(r.alpha, 128 * 200 / 255);
    EXPECT_EQ(r.identity, 0);
    EXPECT_EQ(r.hasAlpha, 1);
    EXPECT_EQ(r.hasColor, 1);
    // Composing two default transforms gives the default back.
    EXPECT_EQ(ColorTransform::compose(ColorTransform{}, ColorTransform{}), ColorTransform{});
}

TEST(PaintInfoBinding, ReadsTheFormatAndOffersNoBlittersBelowTwoBytes) {
    // The red mask 0x0000FF and blue mask 0xFF0000 are expected to put red at byte 0 and blue at
    // byte 2 of each 3-byte pixel.
    SurfacePtr s24 = makeSurface(3, 2, 24, 0x0000FF, 0x00FF00, 0xFF0000);
    PaintInfo paint;
    ASSERT_TRUE(paint.bindSurface(s24.get()));
    EXPECT_EQ(paint.bytesPerPixel, 3);
    EXPECT_EQ(paint.redByte, 0);
    EXPECT_EQ(paint.blueByte, 2);
    EXPECT_TRUE(paint.canDraw());

    // An 8-bit surface with no channel masks binds, but canDraw reports false.
    SurfacePtr s8(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0));
    ASSERT_TRUE(paint.bindSurface(s8.get()));
    EXPECT_FALSE(paint.canDraw());
    for (int slot = 0; slot < BlitSlotCount; ++slot) EXPECT_EQ(paint.blitter(BlitterSlot(slot)), nullptr);
    NewestArchiveState state;
    RgbaImage im(2, 2);
    im.set(0, 0, 255, 255, 255);
    SpriteEncoder encoder("s", 1);
    encoder.addFrame(encoder.addAction("a", 1), im);
    ReadBack back = readBack(encoder.payload(SpriteEncodeOptions{}));
    SDL_FillRect(s8.get(), nullptr, 7);
    drawFrame(paint, back.sprite->findAction("a")->frame(0), 1, 1, ColorTransform{}, paint.bounds());
    // Every byte of the 4 x 4 surface still holds the fill value 7, so the draw wrote nothing.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(static_cast<uint8_t *>(s8->pixels)[i], 7);

    EXPECT_FALSE(paint.bindSurface(nullptr));
    uint32_t buffer[6] = {};
    // A zero width is refused; a 3 x 2 target of 32-bit pixels gets a pitch of 3 * 4 = 12 bytes.
    EXPECT_FALSE(paint.bindMemory(buffer, 0, 3));
    ASSERT_TRUE(paint.bindMemory(buffer, 3, 2));
    EXPECT_TRUE(paint.memoryTarget);
    EXPECT_TRUE(paint.ownsSurface);
    EXPECT_EQ(paint.pitch, 12);
}

TEST(PaintInfoSlots, IdentityIsTestedFirstThenAlphaThenColour) {
    ColorTransform colour, fade, both;
    // colour sets only a blue adder, fade only zero alpha, and both has red multiplier 1 with
    // alpha 3.
    colour.set(255, 0, 255, 0, 255, 9, 255);
    fade.set(255, 0, 255, 0, 255, 0, 0);
    both.set(1, 0, 255, 0, 255, 0, 3);
    // The second argument selects the per-pixel alpha variant of each slot.
    EXPECT_EQ(blitterSlotFor(ColorTransform{}, false), BlitCopy);
    EXPECT_EQ(blitterSlotFor(ColorTransform{}, true), BlitPixelAlpha);
    EXPECT_EQ(blitterSlotFor(colour, false), BlitColor);
    EXPECT_EQ(blitterSlotFor(colour, true), BlitPixelAlphaColor);
    EXPECT_EQ(blitterSlotFor(fade, false), BlitFade);
    EXPECT_EQ(blitterSlotFor(fade, true), BlitPixelFade);
    EXPECT_EQ(blitterSlotFor(both, false), BlitFadeColor);
    EXPECT_EQ(blitterSlotFor(both, true), BlitPixelFadeColor);
}

// Clipped drawing equals the unclipped picture cut to the clip, wherever the frame lies, and
// never touches pixels outside the clip or the target.
TEST(FrameClipping, ClippedDrawEqualsTheFullPictureCutToTheClip) {
    NewestArchiveState state;
    RgbaImage im(9, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            if ((x + y) % 4 != 3) im.set(x, y, uint8_t(x * 25), uint8_t(y * 50), uint8_t(x * y), (x == 4) ? 90 : 255);
    SpriteEncoder encoder("s", 1);
    // The picture mixes unset pixels on a diagonal pattern with a half-transparent column 4, so
    // clipping is checked across gaps and blended segments.
    encoder.addFrame(encoder.addAction("a", 1), im, 2, 1);
    ReadBack back = readBack(encoder.payload(SpriteEncodeOptions{}));
    SpriteFrame &frame = back.sprite->findAction("a")->frame(0);
    ColorTransform fade;
    fade.set(255, 0, 128, 0, 255, 0, 200);

    // The margin keeps the reference draw inside the big surface for every tested position: px
    // from -10 to 14 lands at 10 to 34.
    const int W = 12, H = 8, M = 20;  // target size; margin of the reference canvas
    SurfacePtr big = makeSurface(W + 2 * M, H + 2 * M, 32, 0xFF0000, 0xFF00, 0xFF);
    SurfacePtr small = makeSurface(W, H, 32, 0xFF0000, 0xFF00, 0xFF);
    PaintInfo bigPaint, smallPaint;
    ASSERT_TRUE(bigPaint.bindSurface(big.get()));
    ASSERT_TRUE(smallPaint.bindSurface(small.get()));
    // The clips are the full target, an inner box, a single column, one larger than the target,
    // and an empty one with x1 below x0 that must draw nothing.
    const Rect clips[] = {{0, 0, W - 1, H - 1}, {3, 2, 7, 5}, {4, 0, 4, H - 1}, {-5, -5, W + 5, H + 5}, {6, 6, 5, 5}};
    for (int px = -10; px <= W + 2; px += 3) {
        for (int py = -6; py <= H + 1; py += 2) {
            for (const Rect &clip : clips) {
                SCOPED_TRACE(::testing::Message() << "at " << px << "," << py << " clip " << clip.x0 << "," << clip.y0
                                                  << "," << clip.x1 << "," << clip.y1);
                SDL_FillRect(big.get(), nullptr, 0x203040);
                SDL_FillRect(small.get(), nullptr, 0x203040);
                drawFrame(bigPaint, frame, px + M, py + M, fade, bigPaint.bounds());
                drawFrame(smallPaint, frame, px, py, fade, clip);
                for (int y = 0; y < H; ++y) {
                    for (int x = 0; x < W; ++x) {
                        uint32_t got = static_cast<uint32_t *>(small->pixels)[y * W + x];
                        // The small surface is 32-bit with no padding, so each row is W pixels;
                        // the reference pixel sits M rows and M columns further into the big
                        // surface.
                        uint32_t full = static_cast<uint32_t *>(big->pixels)[(y + M) * (W + 2 * M) + x + M];
                        // Outside the clip the fill colour must be left as it was.
                        uint32_t want = clip.contains(x, y) ? full : 0x203040u;
                        ASSERT_EQ(got, want) << "pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessary
