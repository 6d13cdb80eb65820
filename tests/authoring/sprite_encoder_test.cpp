// The sprite writer: pictures from PNG, the run-length segmentation with its per-segment pixel
// formats, and the frame record with compressed and deferred blocks.

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "data/decompress.h"
#include "data/stream.h"

namespace tessary {
namespace {

// Reads four bytes at the offset as a little-endian value; used for segment words in a block and
// for the frame record's fields.
uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// One run of a line as decoded here: first and last x, both inclusive, the blend bit, bytes per
// pixel and the run's pixel bytes.
struct DecodedSegment {
    uint32_t start, end, blend, bytes;
    std::vector<uint8_t> pixels;
};

// Reads a block as stored, line by line, without the player's reader.
std::vector<std::vector<DecodedSegment>> decodeBlock(const std::vector<uint8_t> &block, int height) {
    std::vector<std::vector<DecodedSegment>> lines(static_cast<size_t>(height));
    // A block holds one 8-byte header per line, then all lines' 8-byte segment records in line
    // order, then all pixel bytes; bytes 2 and 3 of a line header give its segment count. With
    // counts 3 and 1 on 2 lines, seg starts at 16 and pix at 16 + 4 * 8 = 48.
    size_t seg = size_t(height) * 8, pix = seg;
    for (int y = 0; y < height; ++y) pix += size_t(block[size_t(y) * 8 + 2] | block[size_t(y) * 8 + 3] << 8) * 8;
    for (int y = 0; y < height; ++y) {
        int count = block[size_t(y) * 8 + 2] | block[size_t(y) * 8 + 3] << 8;
        for (int i = 0; i < count; ++i, seg += 8) {
            uint32_t w = le32(block, seg + 4);
            // The word at record offset 4 packs the end x in bits 0 to 12, the start x in bits 13
            // to 25, the blend flag in bit 26 and the bytes per pixel from bit 29 up.
            DecodedSegment d{(w >> 13) & 0x1FFF, w & 0x1FFF, (w >> 26) & 1, w >> 29, {}};
            // The end is inclusive, so a run from 0 to 1 at 3 bytes per pixel owns 6 pixel bytes.
            size_t n = (d.end - d.start + 1) * d.bytes;
            d.pixels.assign(block.begin() + long(pix), block.begin() + long(pix + n));
            pix += n;
            lines[size_t(y)].push_back(d);
        }
    }
    // No bytes may follow the last run.
    EXPECT_EQ(pix, block.size());
    return lines;
}

TEST(SpriteEncoderPng, ReadsRgbaPixelsAndReportsAMissingFile) {
    const int w = 3, h = 2;
    // The third pixel has colour under alpha 0, and the exact comparison below shows the loader
    // keeps it as written.
    const uint8_t rgba[w * h * 4] = {255, 0, 0, 255, 0,   255, 0,   128, 0, 0, 255, 0,
                                     1,   2, 3, 4,   250, 251, 252, 255, 9, 8, 7,   6};
    std::filesystem::path path = std::filesystem::temp_directory_path() / "tessary_sprite_encoder_test.png";
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4));
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(loadRgbaImage(path.string(), image, &error)) << error;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.rgba, std::vector<uint8_t>(rgba, rgba + sizeof rgba));
    std::filesystem::remove(path);
    EXPECT_FALSE(loadRgbaImage(path.string(), image, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SpriteEncoderBlocks, SegmentsSplitAtGapsAndTakeTheirFormatFromTheirPixels) {
    // Line 0: opaque, gap of 1, opaque, gap of 3, half transparent. Line 1: a lone opaque pixel.
    RgbaImage im(9, 2);
    im.set(0, 0, 0xF8, 0xFC, 0xF8);
    im.set(1, 0, 0x10, 0x20, 0x30);
    im.set(3, 0, 0x40, 0x50, 0x60);
    im.set(7, 0, 0x70, 0x80, 0x90, 0x80);
    im.set(8, 0, 0xA0, 0xB0, 0xC0);
    im.set(4, 1, 1, 2, 3);
    // With merge gap 0 each gap splits a run. With 1, the single transparent pixel at x = 2 joins
    // 0 to 3, and a run that takes in transparent pixels becomes blended with 4 bytes. With 3, the
    // whole line joins.
    struct Case {
        int opaqueBytes;
        int32_t mergeGap;
        std::vector<std::vector<std::array<uint32_t, 4>>> expected;  // start, end, blend, bytes
    } cases[] = {
        {3, 0, {{{0, 1, 0, 3}, {3, 3, 0, 3}, {7, 8, 1, 4}}, {{4, 4, 0, 3}}}},
        {2, 1, {{{0, 3, 1, 4}, {7, 8, 1, 4}}, {{4, 4, 0, 2}}}},
        {4, 3, {{{0, 8, 1, 4}}, {{4, 4, 0, 4}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "opaque bytes " << c.opaqueBytes << ", merge gap " << c.mergeGap);
        SpriteEncodeOptions options;
        options.opaqueBytes = c.opaqueBytes;
        options.mergeGap = c.mergeGap;
        auto lines = decodeBlock(encodePixelBlock(im, options), im.height);
        for (size_t y = 0; y < lines.size(); ++y) {
            ASSERT_EQ(lines[y].size(), c.expected[y].size()) << "line " << y;
            for (size_t i = 0; i < lines[y].size(); ++i) {
                const DecodedSegment &d = lines[y][i];
                EXPECT_EQ((std::array<uint32_t, 4>{d.start, d.end, d.blend, d.bytes}), c.expected[y][i]);
                for (uint32_t x = d.start; x <= d.end; ++x) {
                    const uint8_t *p = im.at(int32_t(x), int32_t(y));
                    const uint8_t *s = &d.pixels[(x - d.start) * d.bytes];
                    if (d.bytes == 2) {
                        uint32_t v = uint32_t(s[0] | s[1] << 8);
                        // Two-byte pixels are little-endian 5-6-5 words with red on top: 0x10,
                        // 0x20, 0x30 gives 2 << 11 | 8 << 5 | 6 = 0x1106.
                        EXPECT_EQ(v, uint32_t(p[0] >> 3 << 11 | p[1] >> 2 << 5 | p[2] >> 3));
                    } else {
                        // Wider pixels are stored blue, green, red, then alpha in 4-byte runs.
                        EXPECT_EQ(s[0], p[2]);
                        EXPECT_EQ(s[1], p[1]);
                        EXPECT_EQ(s[2], p[0]);
                        if (d.bytes == 4) {
                            EXPECT_EQ(s[3], p[3]);  // alpha 0 inside a merged gap stays 0
                        }
                    }
                }
            }
        }
    }
}

TEST(SpriteEncoderRecords, CompressedBlocksExpandToTheRawBlockAndDeferredFramesAreFlagged) {
    RgbaImage im(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) im.set(x, y, 10, 20, 30);
    SpriteFrameSource frame{im, 5, 7, 3, -2};
    for (bool compress : {false, true}) {
        for (bool deferred : {false, true}) {
            SpriteEncodeOptions options;
            options.compress = compress;
            options.deferred = deferred;
            MemoryWriteStream out;
            writeSpriteFrame(out.rw(), frame, options);
            std::vector<uint8_t> rec = out.take();
            // Byte 0 is 4 for a deferred frame and 0 otherwise; compression does not change it.
            EXPECT_EQ(rec[0], deferred ? 4 : 0);
            // The first two source values are stored negated, 5 and 7 becoming -5 and -7; the last
            // two are kept as given.
            EXPECT_EQ(int32_t(le32(rec, 1)), -5);
            EXPECT_EQ(int32_t(le32(rec, 5)), -7);
            EXPECT_EQ(le32(rec, 9), 64u);
            EXPECT_EQ(le32(rec, 13), 32u);
            EXPECT_EQ(int32_t(le32(rec, 17)), 3);
            EXPECT_EQ(int32_t(le32(rec, 21)), -2);
            // size is the raw block length and stored is the body length after the 33-byte header,
            // so the record ends with the body.
            uint32_t size = le32(rec, 25), stored = le32(rec, 29);
            std::vector<uint8_t> raw = encodePixelBlock(im, options);
            ASSERT_EQ(size, raw.size());
            ASSERT_EQ(rec.size(), 33u + stored);
            std::vector<uint8_t> body(rec.begin() + 33, rec.end());
            if (!compress) {
                EXPECT_EQ(body, raw);
                continue;
            }
            // The single-colour picture must pack to under a quarter of its block.
            EXPECT_LT(stored, size / 4);
            std::vector<uint8_t> expanded(size);
            ASSERT_TRUE(decompressBlockWith(DecompressMethod::Nrv2b, body.data(), stored, expanded.data(), size));
            EXPECT_EQ(expanded, raw);
        }
    }
}

}  // namespace
}  // namespace tessary
