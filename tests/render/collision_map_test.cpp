/*
 * Checks how collision bitmaps are built from encoded sprite frames, raw pixel buffers and
 * explicit runs. A map stores one bit per pixel in 32-bit words, with the leftmost pixel in the
 * top bit and the unused low bits of each row's last word kept clear. The tests also cover caching
 * the map on the frame, reading deferred frames just long enough to build one, and clipping runs
 * to the map.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "collision_test_support.h"
#include "render/collision_map.h"
#include "sprite_test_support.h"

namespace tessary {
namespace {

using test::encodedFrame;
using test::picture;

// Counts the solid bits across every word of row y.
int64_t rowCount(const CollisionMap &map, int32_t y) { return map.countWords(y, 0, map.wordsPerRow() - 1); }

TEST(CollisionMapFromFrame, LeftmostPixelIsTheTopBitOfTheFirstWord) {
    std::string row0(40, '.');
    // Columns 0 and 31 are the top and bottom bits of word 0, giving 0x80000001; columns 32 and 39
    // are bits 31 and 24 of word 1, giving 0x81000000.
    row0[0] = row0[31] = row0[32] = row0[39] = '#';
    std::string row1(40, '.');
    row1[1] = '#';
    SpriteFrame frame = encodedFrame(picture({row0, row1}));
    // Holds a reference to the frame's cache so the second call can be checked against the same
    // map.
    CollisionMapPtr &map = frame.collisionMapCache;
    ASSERT_NE(frame.collisionMap(), nullptr);
    EXPECT_EQ(map->wordsPerRow(), 2);
    EXPECT_EQ(map->rows(), 2);
    EXPECT_EQ(map->row(0)[0], 0x80000001u);
    EXPECT_EQ(map->row(0)[1], 0x81000000u);
    EXPECT_EQ(map->row(1)[0], 0x40000000u);
    EXPECT_EQ(map->row(1)[1], 0u);
    EXPECT_EQ(map->keyX(), 2048);
    EXPECT_EQ(frame.collisionMap(), map.get()) << "built once and kept with the frame";
}

TEST(CollisionMapFromFrame, FullRowsSetExactlyTheFrameWidth) {
    for (int32_t width : {1, 31, 32, 33, 63, 64, 65, 100}) {
        SCOPED_TRACE(width);
        SpriteFrame frame = encodedFrame(picture({std::string(size_t(width), '#'), std::string(size_t(width), '#')}));
        CollisionMap *map = frame.collisionMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->wordsPerRow(), (width + 31) / 32);
        for (int32_t y = 0; y < 2; ++y) {
            EXPECT_EQ(rowCount(*map, y), width);
            // The unused low bits of the last word stay clear.
            uint32_t last = map->row(y).back();
            // For width 33 the last word uses one bit, so 31 trailing zeros are expected; for
            // width 32 it uses all 32 and none are expected.
            int32_t usedBits = width - 32 * (map->wordsPerRow() - 1);
            EXPECT_EQ(std::countr_zero(last), 32 - usedBits);
        }
    }
}

TEST(CollisionMapFromFrame, EveryCoveredPixelIsSolidWhateverItsAlpha) {
    // With a merge gap of 1 the middle pixel stays inside the segment with alpha 0.
    SpriteFrame frame = encodedFrame(picture({"#.#+", "...."}), 1);
    CollisionMap *map = frame.collisionMap();
    ASSERT_NE(map, nullptr);
    // Each of the four pixels is solid in the map, including the alpha-0 one inside the merged
    // segment.
    for (int32_t x = 0; x < 4; ++x) EXPECT_TRUE(map->solid(x, 0)) << x;
    EXPECT_EQ(rowCount(*map, 1), 0);
    // The point test sees the alpha-0 pixel as a hole but the alpha-1 pixel as a hit.
    EXPECT_TRUE(framePointTest(frame, 0, 0));
    EXPECT_FALSE(framePointTest(frame, 1, 0));
    EXPECT_TRUE(framePointTest(frame, 3, 0));
}

TEST(CollisionMapFromFrame, FramesWithoutPixelsHaveNoMap) {
    SpriteFrame empty = encodedFrame(picture({"...", "..."}));
    EXPECT_EQ(empty.collisionMap(), nullptr);
    SpriteFrame noSize;
    EXPECT_EQ(noSize.collisionMap(), nullptr);
}

// Building the map of a deferred frame reads its pixels and frees them again, leaving `pixelBlock`
// null. The rows ".##." and "#..#" give 0x6 and 0x9 in the top four bits.
TEST(CollisionMapFromFrame, DeferredFramesAreReadForTheBuildAndFreedAgain) {
    testing_support::NewestArchiveState names;
    SpriteEncoder encoder("pictures\\ring.bmp", 4);
    encoder.addFrame(encoder.addAction("spin", 1), picture({".##.", "#..#", ".##."}));
    SpriteEncodeOptions options;
    options.deferred = true;
    auto loaded = testing_support::loadArchiveOf({testing_support::spriteEntry(encoder, options)});
    ASSERT_TRUE(loaded);
    SpriteResource *sprite = loaded->archive.findSprite("game\\pictures\\ring.bmp");
    ASSERT_NE(sprite, nullptr);
    SpriteFrame &frame = sprite->findAction("spin")->frame(0);
    ASSERT_TRUE(frame.deferred());
    CollisionMap *map = sprite->collisionMap(&frame);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(frame.pixelBlock, nullptr);
    EXPECT_EQ(map->row(0)[0], 0x60000000u);
    EXPECT_EQ(map->row(1)[0], 0x90000000u);
    EXPECT_EQ(map->row(2)[0], 0x60000000u);
}

TEST(CollisionMapRuns, RunsAreClippedToTheMap) {
    struct Case {
        int32_t x, count;
        int64_t solid;
        uint32_t word0, word1;
    };
    // Traced for the first case: pixels 30 to 39 are solid, so bits 1 and 0 of word 0 give 0x3,
    // and columns 32 to 39 give 0xFF000000.
    const Case cases[] = {
        {30, 100, 10, 0x00000003u, 0xFF000000u},  // past the width of 40
        {-5, 7, 2, 0xC0000000u, 0u},              // starting left of the map
        {0, 32, 32, 0xFFFFFFFFu, 0u},             // one whole word
        {32, 8, 8, 0u, 0xFF000000u},              // the second word's used bits
        {41, 5, 0, 0u, 0u},                       // wholly outside
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "run at " << c.x << " of " << c.count);
        CollisionMap map(40, 3);
        map.setRun(1, c.x, c.count);
        // Runs on rows outside 0..2 must be ignored without touching any row.
        map.setRun(3, 0, 40);  // no such row
        map.setRun(-1, 0, 40);
        EXPECT_EQ(rowCount(map, 1), c.solid);
        EXPECT_EQ(map.row(1)[0], c.word0);
        EXPECT_EQ(map.row(1)[1], c.word1);
        EXPECT_EQ(rowCount(map, 0) + rowCount(map, 2), 0);
    }
}

TEST(CollisionMapCanvas, PixelBuffersAreSolidWhereAlphaIsNotZero) {
    // A 3 x 2 canvas stored with a pitch of 4 pixels; the fourth column is not part of it.
    const uint32_t pixels[] = {0xFF000000u, 0x00FFFFFFu, 0x01000000u, 0xFF000000u,
                               0x00000000u, 0x80123456u, 0x00000000u, 0xFF000000u};
    // A pixel is solid when its alpha byte is nonzero. Row 0 has alphas FF, 00, 01, setting bits
    // 31 and 29 (0xA0000000); row 1 has only its middle pixel solid.
    auto map = CollisionMap::fromPixels(pixels, 3, 2, 4);
    EXPECT_EQ(map->row(0)[0], 0xA0000000u);
    EXPECT_EQ(map->row(1)[0], 0x40000000u);
    // `filled` sets exactly the width, here 32 bits plus the top bit of the second word.
    auto full = CollisionMap::filled(33, 2);
    EXPECT_EQ(full->row(1)[0], 0xFFFFFFFFu);
    EXPECT_EQ(full->row(1)[1], 0x80000000u);
}

}  // namespace
}  // namespace tessary
