// Pixel blocks that do not describe their frame are refused: the frame keeps no pixels, draws
// nothing, and nothing outside the block is ever read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "authoring/nrv2b_compress.h"
#include "render/paint_info.h"
#include "sprite_test_support.h"

namespace tessary {
namespace {

using namespace testing_support;

// One segment of one line. start and end are inclusive columns, so {0, 1} covers two pixels; bpp
// is the bytes per pixel packed into the segment word and blend is its blend bit.
struct Seg {
    int32_t start, end;
    int bpp = 3;
    bool blend = false;
};

// Appends v little-endian, lowest byte first, so 0xC0FFEE becomes EE FF C0 00.
void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A block laid out as stored, from per-line segment lists; pixels are filled with 0x5A.
std::vector<uint8_t> buildBlock(const std::vector<std::vector<Seg>> &lines) {
    // The block is laid out in order. First comes a line table of eight bytes per line: two zero
    // bytes, the segment count as 16-bit little-endian, and a 32-bit placeholder. Then come every
    // line's segments in line order, eight bytes each, then all pixel bytes. For kGood that is 16
    // + 8 + 6 = 30 bytes.
    std::vector<uint8_t> out;
    for (const auto &line : lines) {
        out.push_back(0), out.push_back(0);
        // Only the low 16 bits of the segment count are stored.
        out.push_back(uint8_t(line.size())), out.push_back(uint8_t(line.size() >> 8));
        put32(out, 0xDEADBEEF);  // placeholder, replaced on loading
    }
    size_t pixelBytes = 0;
    for (const auto &line : lines) {
        for (const Seg &s : line) {
            put32(out, 0xDEADBEEF);
            put32(out, SegmentEntry::makeWord(s.start, s.end, s.blend, s.bpp));
            // A segment whose end is before its start adds no pixel bytes, so its block is
            // otherwise complete and only the reversed range is wrong.
            if (s.end >= s.start) pixelBytes += size_t(s.end - s.start + 1) * size_t(s.bpp);
        }
    }
    out.insert(out.end(), pixelBytes, 0x5A);
    return out;
}

// Holds everything frameRecord writes. Width and height default to the 4 x 2 frame kGood
// describes, stored holds the block as it sits in the record (raw or compressed), and size is the
// length it should have once expanded.
struct Record {
    int32_t width = 4, height = 2;
    uint8_t flags = 0;
    std::vector<uint8_t> stored;
    uint32_t size = 0;  // expanded size as recorded
};

// A frame record followed by a marker that must still be readable after the frame.
std::vector<uint8_t> frameRecord(const Record &r) {
    // The record is the flags byte, six 32-bit values of which only width and height vary, the
    // expanded size, the stored length, the stored bytes and then the marker. Reading the marker
    // right after the frame shows the reader advanced by exactly the stored length, even when it
    // refused the block.
    std::vector<uint8_t> out{r.flags};
    for (int32_t v : {-1, -1, r.width, r.height, 2, 0}) put32(out, uint32_t(v));
    put32(out, r.size);
    put32(out, uint32_t(r.stored.size()));
    out.insert(out.end(), r.stored.begin(), r.stored.end());
    put32(out, 0xC0FFEE);
    return out;
}

Record raw(std::vector<uint8_t> block, int32_t width = 4, int32_t height = 2) {
    Record r;
    r.width = width, r.height = height;
    // The recorded expanded size equals the stored length, the same pairing the baseline test uses
    // for its raw load.
    r.size = uint32_t(block.size());
    r.stored = std::move(block);
    return r;
}

const std::vector<std::vector<Seg>> kGood = {{{0, 1}}, {}};

struct MalformedCase {
    const char *name;
    // Called once per flags pass, so each pass starts from a fresh record.
    std::function<Record()> make;
};

std::vector<MalformedCase> malformedCases() {
    return {
        {"line table larger than the block",
         [] {
             auto b = buildBlock(kGood);
             b.resize(12);
             return raw(b);
         }},
        {"segment table past the block's end",
         [] {
             auto b = buildBlock(kGood);
             b[2] = 5;  // line 0 claims five segments
             return raw(b);
         }},
        {"pixels past the block's end",
         [] {
             auto b = buildBlock(kGood);
             // The one segment needs 2 × 3 = 6 pixel bytes, and only 5 remain.
             b.resize(b.size() - 1);
             return raw(b);
         }},
        {"segment past the frame's width",
         [] {
             // Columns 2 to 4 in a 4-wide frame, whose last column is 3.
             return raw(buildBlock({{{2, 4}}, {}}));
         }},
        {"segments out of order",
         [] {
             return raw(buildBlock({{{2, 3}, {0, 1}}, {}}));
         }},
        {"overlapping segments",
         [] {
             // Both segments cover column 2.
             return raw(buildBlock({{{0, 2}, {2, 3}}, {}}));
         }},
        {"segment ending before it starts",
         [] {
             return raw(buildBlock({{{3, 1}}, {}}));
         }},
        {"one byte per pixel",
         [] {
             // The third Seg field is bpp; 1, 5 and 0 bytes per pixel must each be refused.
             return raw(buildBlock({{{0, 1, 1}}, {}}));
         }},
        {"five bytes per pixel",
         [] {
             return raw(buildBlock({{{0, 1, 5}}, {}}));
         }},
        {"zero bytes per pixel",
         [] {
             return raw(buildBlock({{{0, 1, 0}}, {}}));
         }},
        {"negative width", [] { return raw(buildBlock(kGood), -4, 2); }},
        {"negative height", [] { return raw(buildBlock(kGood), 4, -2); }},
        {"absurd height", [] { return raw(buildBlock(kGood), 4, 1 << 30); }},
        {"absurd width", [] { return raw(buildBlock(kGood), 1 << 30, 2); }},
        {"height larger than the line table", [] { return raw(buildBlock(kGood), 4, 3); }},
        {"expanded size no frame of this size can need",
         [] {
             Record r = raw(buildBlock(kGood));
             // Far above the 30 bytes a 4 x 2 frame with this line table expands to.
             r.size = 0xFFFFFFF0u;
             return r;
         }},
        {"stored size larger than the size",
         [] {
             Record r = raw(buildBlock(kGood));
             // The recorded size becomes 26 while 30 bytes are stored.
             r.size -= 4;
             return r;
         }},
        {"block that expands short",
         [] {
             auto b = buildBlock(kGood);
             Record r;
             r.stored = compressNrv2b(b);
             // Decompressing yields the 30-byte block, eight bytes short of the 38 recorded.
             r.size = uint32_t(b.size() + 8);
             return r;
         }},
        {"block that expands long",
         [] {
             // Both lines are fully covered: 16 bytes of line table, 16 of segments and 2 × 4 × 3
             // = 24 of pixels make 56, while the record claims 48.
             auto b = buildBlock({{{0, 3}}, {{0, 3}}});
             Record r;
             r.stored = compressNrv2b(b);
             r.size = uint32_t(b.size() - 8);
             return r;
         }},
        {"compressed bytes that are noise",
         [] {
             Record r;
             // Arbitrary bytes stored as compressed data with a claimed 32-byte expansion.
             r.stored = {0xFF, 0x00, 0x13, 0x77, 0x80, 0x01, 0xFE};
             r.size = 32;
             return r;
         }},
    };
}

class MalformedBlock : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedBlock, FrameKeepsNoPixelsDrawsNothingAndTheNextRecordStillReads) {
    NewestArchiveState state;
    // Each case runs with flags 0 and with the deferred flag, so the refusal must hold on both
    // paths.
    for (uint8_t flags : {uint8_t(0), SpriteFrame::kFlagDeferred}) {
        SCOPED_TRACE(flags ? "deferred" : "loaded at once");
        Record r = GetParam().make();
        r.flags = flags;
        std::vector<uint8_t> bytes = frameRecord(r);
        RWopsPtr stream(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        SpriteFrame frame;
        // The record itself must still read successfully; only its pixel block is refused.
        ASSERT_TRUE(readSpriteFrame(stream.get(), frame, stream.get()));
        EXPECT_EQ(readU32(stream.get()), 0xC0FFEEu);
        EXPECT_FALSE(frame.ensurePixels());
        EXPECT_EQ(frame.pixelBlock, nullptr);

        SurfacePtr surface = makeSurface(8, 8, 32, 0xFF0000, 0xFF00, 0xFF);
        SDL_FillRect(surface.get(), nullptr, 0x123456);
        PaintInfo paint;
        ASSERT_TRUE(paint.bindSurface(surface.get()));
        // Drawing at (2, 2) with a clip covering the whole 8 x 8 surface would change pixels if
        // any segment were used.
        drawFrame(paint, frame, 2, 2, ColorTransform::identityTransform(), Rect{0, 0, 7, 7});
        auto *px = static_cast<uint32_t *>(surface->pixels);
        // An 8-pixel-wide 32-bit surface has a 32-byte pitch, so the 64 pixels are contiguous and
        // each must still hold the fill colour.
        for (int i = 0; i < 64; ++i) ASSERT_EQ(px[i], 0x123456u) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedBlock, testing::ValuesIn(malformedCases()),
                         [](const testing::TestParamInfo<MalformedCase> &info) {
                             std::string n;
                             // Test names may only hold letters, digits and underscores, so
                             // everything else becomes '_'. The cast keeps isalnum's argument in
                             // unsigned char range.
                             for (char c : std::string(info.param.name)) n += std::isalnum((unsigned char)c) ? c : '_';
                             return n;
                         });

// The hand-made good block loads and draws, so the cases above fail for their own fault.
TEST(PixelBlock, TheWellFormedBaselineLoadsRawAndCompressed) {
    NewestArchiveState state;
    auto block = buildBlock(kGood);
    for (bool packed : {false, true}) {
        Record r = raw(block);
        // The compressed copy keeps the raw record's size, the block's expanded length.
        if (packed) r.stored = compressNrv2b(block);
        std::vector<uint8_t> bytes = frameRecord(r);
        RWopsPtr stream(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        SpriteFrame frame;
        ASSERT_TRUE(readSpriteFrame(stream.get(), frame, stream.get()));
        EXPECT_EQ(readU32(stream.get()), 0xC0FFEEu);
        ASSERT_TRUE(frame.pixelBlock);
        ASSERT_EQ(frame.pixelBlock->segments(0).size(), 1u);
        EXPECT_EQ(frame.pixelBlock->pixels(frame.pixelBlock->segments(0)[0])[0], 0x5A);
    }
}

// A stream that ends inside a frame record fails the read of the resource; no prefix crashes.
TEST(PixelBlock, EveryTruncationOfAPayloadFailsTheRead) {
    NewestArchiveState state;
    SpriteEncoder encoder("s", 1);
    RgbaImage im(3, 2);
    im.set(0, 0, 1, 2, 3);
    im.set(2, 1, 4, 5, 6, 100);
    encoder.addFrame(encoder.addAction("a", 1), im);
    std::vector<uint8_t> payload = encoder.payload(SpriteEncodeOptions{});
    ASSERT_TRUE(readBack(payload).sprite);
    // n runs from 0 to one short of the full length, so each proper prefix, the empty one
    // included, is tried; the full payload was shown to read just above.
    for (size_t n = 0; n < payload.size(); ++n) {
        std::vector<uint8_t> cut(payload.begin(), payload.begin() + long(n));
        EXPECT_FALSE(readBack(cut).sprite) << "prefix of " << n << " bytes";
    }
}

}  // namespace
}  // namespace tessary
