// Sprite resources: action indexes, the stored layouts of each archive format, frames without
// pixels, and deferred frames that are read from the archive for each use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "render/paint_info.h"
#include "sprite_test_support.h"

namespace tessary {
namespace {

using namespace testing_support;

// Appends v as four bytes, low byte first, so 0x01020304 is stored as 04 03 02 01, the byte order
// the sprite reader expects for its 32-bit fields.
void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Two actions may share a name. findAction returns the one added last, while removeAction removes
// the earliest in list order, so each removal by name takes a different entry.
TEST(SpriteActions, SameNameKeepsBothAndRemovalTakesTheFirstInListOrder) {
    SpriteResource sprite("s");
    SpriteAction &first = sprite.addAction(std::make_unique<SpriteAction>("run", 1));
    SpriteAction &second = sprite.addAction(std::make_unique<SpriteAction>("run", 2));
    sprite.addAction(std::make_unique<SpriteAction>("idle", 3));
    EXPECT_EQ(sprite.actions().size(), 3u);
    EXPECT_EQ(sprite.findAction("run"), &second);
    EXPECT_EQ(sprite.findActionById(1), &first);
    EXPECT_EQ(sprite.findAction("jump"), nullptr);

    // The first "run" in list order is the one with id 1. The id-2 action moves to index 0 and is
    // still what findAction returns.
    sprite.removeAction(RtString("run"));
    ASSERT_EQ(sprite.actions().size(), 2u);
    EXPECT_EQ(sprite.actions()[0].get(), &second);
    EXPECT_EQ(sprite.findAction("run"), &second);
    EXPECT_EQ(sprite.findActionById(1), nullptr);

    sprite.removeAction(RtString("run"));
    EXPECT_EQ(sprite.findAction("run"), nullptr);
    EXPECT_EQ(sprite.findActionById(2), nullptr);
    sprite.removeAction(RtString("run"));  // nothing left of that name: no change
    EXPECT_EQ(sprite.actions().size(), 1u);
    EXPECT_NE(sprite.findAction("idle"), nullptr);
}

// A sprite casts only to a sprite. It reports type id 2 and the name "Sprite", and id 3 has no
// type name.
TEST(SpriteResourceKinds, ASpriteAnswersOnlyAsASprite) {
    SpriteResource sprite("s");
    Resource &r = sprite;
    EXPECT_EQ(r.asSprite(), &sprite);
    EXPECT_EQ(r.asCanvas(), nullptr);
    EXPECT_EQ(r.asFont(), nullptr);
    EXPECT_EQ(r.asTextData(), nullptr);
    EXPECT_EQ(r.asBinaryData(), nullptr);
    EXPECT_EQ(r.typeId(), 2u);
    EXPECT_TRUE(r.typeName() == "Sprite");
    EXPECT_TRUE(resourceTypeName(3).empty());
}

// Archives older than "2.1.2" store a 16-bit flags field and no pixels: the frame is invisible.
TEST(SpriteReading, OldArchiveFramesHaveNoPixelBlock) {
    StoredStringState saved = storedStringState();
    // The fields are lengthPrefixed, scrambled, archive format index and game format version. With
    // both flags off and index 0, names are plain NUL-terminated bytes.
    storedStringState() = StoredStringState{false, false, 0, 0};
    std::vector<uint8_t> bytes;
    // The stored name has a directory part. Only "old.bmp" is kept as the sprite's name.
    for (char c : std::string("dir/old.bmp")) bytes.push_back(uint8_t(c));
    bytes.push_back(0);
    put32(bytes, 42);  // id
    put32(bytes, 1);   // one action
    // The action name "w" is also NUL-terminated.
    bytes.insert(bytes.end(), {'w', 0});
    put32(bytes, 9);  // action id
    put32(bytes, 2);  // two frames
    for (int f = 0; f < 2; ++f) {
        bytes.push_back(0x01), bytes.push_back(0x7F);  // only the low byte is kept
        // There are six 32-bit fields per frame: offsetX, offsetY, width, height, stepX and stepY.
        // Frame f adds f to each, so frame 1 reads -2, -3, 11, 21, 6, 7.
        for (int32_t v : {-3, -4, 10, 20, 5, 6}) put32(bytes, uint32_t(v + f));
    }
    ReadBack back = readBack(bytes);
    storedStringState() = saved;
    ASSERT_TRUE(back.sprite);
    EXPECT_TRUE(back.sprite->name == "old.bmp");
    EXPECT_EQ(back.sprite->id, 42u);
    SpriteAction *action = back.sprite->findActionById(9);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->name == "w");
    ASSERT_EQ(action->frameCount(), 2);
    const SpriteFrame &f1 = action->frame(1);
    EXPECT_EQ(f1.flags, 0x01);
    EXPECT_EQ(f1.offsetX, -2);
    EXPECT_EQ(f1.offsetY, -3);
    EXPECT_EQ(f1.width, 11);
    EXPECT_EQ(f1.height, 21);
    EXPECT_EQ(f1.stepX, 6);
    EXPECT_EQ(f1.stepY, 7);
    EXPECT_EQ(f1.pixelBlock, nullptr);
    // Left is 100 + -2 = 98 and top is 50 + -3 = 47. Right and bottom are inclusive: 98 + 11 - 1 =
    // 108 and 47 + 21 - 1 = 67.
    EXPECT_EQ(f1.rect(100, 50), (Rect{98, 47, 108, 67}));
}

// Each edge is computed without overflow and then clamped to the int32 range on its own. In the
// second case the right edge is MIN - 5 + 10 - 1 = MIN + 4, not MIN + 9. In the third, MAX - 3 + 9
// clamps to MAX.
TEST(SpriteFrameRect, StoredOffsetsNearTheIntegerLimitsSaturate) {
    struct Case {
        int32_t offsetX, offsetY, width, height, x, y;
        Rect expected;
    } cases[] = {
        {INT32_MAX, INT32_MAX, 10, 10, 5, 5, Rect{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
        {INT32_MIN, INT32_MIN, 10, 10, -5, -5, Rect{INT32_MIN, INT32_MIN, INT32_MIN + 4, INT32_MIN + 4}},
        {INT32_MAX - 3, 0, 10, 8192, 0, INT32_MAX, Rect{INT32_MAX - 3, INT32_MAX, INT32_MAX, INT32_MAX}},
        {-2, -3, 11, 21, 100, 50, Rect{98, 47, 108, 67}},
    };
    // Each case sets only offsets and size; the frame's other fields keep their defaults. The
    // streamed offsets name the failing case.
    for (const Case &c : cases) {
        SpriteFrame frame;
        frame.offsetX = c.offsetX;
        frame.offsetY = c.offsetY;
        frame.width = c.width;
        frame.height = c.height;
        EXPECT_EQ(frame.rect(c.x, c.y), c.expected) << c.offsetX << ", " << c.offsetY;
    }
}

// Every archive format: names in the layout the archive's version selects, flags of 16 bits and
// no pixels before index 2, one flag byte and a pixel block from index 2 on.
TEST(SpriteReading, EveryArchiveFormatIndexReadsNamesFramesAndPixels) {
    // lengthPrefixed picks counted names over NUL-terminated ones, and index is the archive format
    // index.
    struct Format {
        bool lengthPrefixed;
        int index;
    } formats[] = {{false, 0}, {true, 0}, {true, 2}, {true, 3}, {true, 4}, {true, 5}};
    StoredStringState saved = storedStringState();
    for (const Format &f : formats) {
        SCOPED_TRACE(::testing::Message() << "index " << f.index << (f.lengthPrefixed ? " prefixed" : ""));
        // Only the layout fields vary here. Names are never scrambled, and the game format version
        // is 0.
        storedStringState() = StoredStringState{f.lengthPrefixed, false, f.index, 0};
        // Writes a name in the layout the current format selects, mirroring what the reader must
        // accept. Unprefixed names end in a NUL. Prefixed names get a 16-bit length, then a kind
        // byte from index 4 on, then the characters, widened to 16-bit units at index 3 only.
        auto name = [&](std::vector<uint8_t> &out, const std::string &text) {
            if (!f.lengthPrefixed) {
                out.insert(out.end(), text.begin(), text.end());
                out.push_back(0);
                return;
            }
            // The length's high byte is always written as 0, so this lambda only suits names
            // shorter than 256 characters.
            out.push_back(uint8_t(text.size())), out.push_back(0);
            if (f.index >= 4) out.push_back(0);  // kind byte: narrow
            for (char c : text) {
                out.push_back(uint8_t(c));
                if (f.index == 3) out.push_back(0);  // 16-bit units
            }
        };
        std::vector<uint8_t> bytes;
        name(bytes, "hero");
        // Sprite id 5, followed by a count of one action.
        put32(bytes, 5);
        put32(bytes, 1);
        name(bytes, "jump");
        // Action id 8, followed by a count of one frame.
        put32(bytes, 8);
        put32(bytes, 1);
        // Before index 2 the flags field is 16 bits wide, so an extra zero byte comes first.
        if (f.index < 2) bytes.push_back(0);
        bytes.push_back(0);
        // offsetX 0, offsetY 0, width 2, height 1, stepX 1, stepY 0.
        for (int32_t v : {0, 0, 2, 1, 1, 0}) put32(bytes, uint32_t(v));
        if (f.index >= 2) {
            // One line with one 3-byte segment over both columns.
            std::vector<uint8_t> block = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            put32(block, SegmentEntry::makeWord(0, 1, false, 3));
            block.insert(block.end(), {1, 2, 3, 4, 5, 6});
            // Both size fields carry the block's full length: 12 + 4 + 6 = 22 bytes.
            put32(bytes, uint32_t(block.size()));
            put32(bytes, uint32_t(block.size()));
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        ReadBack back = readBack(bytes);
        ASSERT_TRUE(back.sprite);
        EXPECT_TRUE(back.sprite->name == "hero");
        SpriteAction *action = back.sprite->findAction("jump");
        ASSERT_NE(action, nullptr);
        ASSERT_EQ(action->frameCount(), 1);
        EXPECT_EQ(action->frame(0).width, 2);
        EXPECT_EQ(action->frame(0).stepX, 1);
        // The frame must have pixels exactly when the format index is 2 or more.
        ASSERT_EQ(action->frame(0).pixelBlock != nullptr, f.index >= 2);
        // The read must stop on the last byte. A field read at the wrong width in any format would
        // leave the position off.
        EXPECT_EQ(SDL_RWtell(back.stream.get()), int(bytes.size()));
    }
    storedStringState() = saved;
}

// In a container the names are read under the game file's state; the writer follows it.
TEST(SpriteReading, NamesWrittenForTheLoadingStateReadBack) {
    StoredStringState saved = storedStringState();
    for (StoredStringState names : {StoredStringState{true, false, 3, 27}, StoredStringState{false, false, 2, 0},
                                    StoredStringState{true, true, 5, 29}}) {
        // The backslash path is reduced to "Held.bmp" on reading.
        SpriteEncoder encoder("dir\\Held.bmp", 4);
        encoder.addFrame(encoder.addAction("Swing", 2), RgbaImage(1, 1));
        SpriteEncodeOptions options;
        options.names = names;
        std::vector<uint8_t> payload = encoder.payload(options);
        // The reader must run under the same state the encoder wrote with, or the name bytes would
        // be read in another layout.
        storedStringState() = names;
        ReadBack back = readBack(payload);
        ASSERT_TRUE(back.sprite);
        EXPECT_TRUE(back.sprite->name == "Held.bmp");
        EXPECT_NE(back.sprite->findAction("Swing"), nullptr);
    }
    storedStringState() = saved;
}

TEST(SpriteReading, FramesWithoutPixelsDrawNothing) {
    NewestArchiveState state;
    SpriteEncoder encoder("s", 1);
    SpriteActionSource &a = encoder.addAction("a", 1);
    // The first frame has no rows at all.
    encoder.addFrame(a, RgbaImage(5, 0));  // height 0
    encoder.addFrame(a, RgbaImage(5, 3));  // nothing visible: size 0
    ReadBack back = readBack(encoder.payload(SpriteEncodeOptions{}));
    ASSERT_TRUE(back.sprite);
    SpriteAction *action = back.sprite->findAction("a");
    ASSERT_EQ(action->frameCount(), 2);
    // The surface is filled with a marker colour. Every one of its 64 pixels must still hold that
    // colour after both frames are drawn.
    SurfacePtr surface = makeSurface(8, 8, 32, 0xFF0000, 0xFF00, 0xFF);
    SDL_FillRect(surface.get(), nullptr, 0xABCDEF);
    PaintInfo paint;
    ASSERT_TRUE(paint.bindSurface(surface.get()));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(action->frame(i).pixelBlock, nullptr);
        // With no pixel block and no deferred source, there is nothing to load, so ensurePixels
        // reports false.
        EXPECT_FALSE(action->frame(i).ensurePixels());
        drawFrame(paint, action->frame(i), 1, 1, ColorTransform::identityTransform(), paint.bounds());
    }
    auto *px = static_cast<uint32_t *>(surface->pixels);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(px[i], 0xABCDEFu);
}

// In the 4x3 image, row 0 has a pixel at x 1, row 1 is empty and row 2 has a pixel at x 2.
TEST(SpriteReading, AnEmptyLineSharesTheSegmentPositionOfTheNextLine) {
    NewestArchiveState state;
    RgbaImage im(4, 3);
    im.set(1, 0, 9, 9, 9);
    im.set(2, 2, 9, 9, 9);
    SpriteEncoder encoder("s", 1);
    encoder.addFrame(encoder.addAction("a", 1), im);
    ReadBack back = readBack(encoder.payload(SpriteEncodeOptions{}));
    const PixelBlock &block = *back.sprite->findAction("a")->frame(0).pixelBlock;
    EXPECT_EQ(block.lines()[1].segmentCount, 0);
    EXPECT_EQ(block.lines()[1].segments, block.lines()[2].segments);
    EXPECT_EQ(block.lines()[1].segments, block.lines()[0].segments + 8);
    const SegmentEntry &single = block.segments(2)[0];
    EXPECT_EQ(single.startX(), 2);
    // A one-pixel segment has equal start and end, so endX is inclusive.
    EXPECT_EQ(single.endX(), 2);
}

// Counts reads that begin at a given position of a memory stream.
struct CountingStream {
    // A memory stream whose read hook counts how many reads begin at one chosen offset, so a test
    // can see when a deferred frame goes back to the archive.
    std::vector<uint8_t> bytes;
    int position = 0;
    // -1 watches nothing, since seeks clamp the position to 0 or above.
    int watched = -1;
    int readsAtWatched = 0;
    SDL_RWops *rw = nullptr;

    explicit CountingStream(std::vector<uint8_t> b) : bytes(std::move(b)) {
        rw = SDL_AllocRW();
        // The SDL callbacks find this object again through data1.
        rw->hidden.unknown.data1 = this;
        rw->seek = [](SDL_RWops *ctx, int offset, int whence) {
            auto *self = static_cast<CountingStream *>(ctx->hidden.unknown.data1);
            // SET counts from 0, CUR from the current position, and END from the end of the bytes.
            int base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? self->position : int(self->bytes.size());
            // Seeking past either end is clamped, e.g. seeking to -4 gives 0, rather than failing.
            self->position = std::clamp(base + offset, 0, int(self->bytes.size()));
            return self->position;
        };
        rw->read = [](SDL_RWops *ctx, void *out, int size, int count) {
            auto *self = static_cast<CountingStream *>(ctx->hidden.unknown.data1);
            // Only a read that starts exactly at the watched offset is counted. A read that merely
            // passes over it is not.
            if (self->position == self->watched) ++self->readsAtWatched;
            // Only whole items are read. With 5 bytes left and size 4, one item is copied and 1
            // byte stays unread.
            int avail = (int(self->bytes.size()) - self->position) / size;
            int n = std::min(count, avail);
            std::memcpy(out, self->bytes.data() + self->position, size_t(n) * size_t(size));
            self->position += n * size;
            return n;
        };
        // Writes always fail.
        rw->write = [](SDL_RWops *, const void *, int, int) { return -1; };
        // close does not free rw, so the stream stays usable after RWopsPtr releases it. The
        // destructor frees it instead.
        rw->close = [](SDL_RWops *) { return 0; };
    }
    ~CountingStream() { SDL_FreeRW(rw); }
};

TEST(DeferredFrames, EachUseReadsTheArchiveAndNothingIsHeldBetweenUses) {
    StoredStringState saved = storedStringState();
    RgbaImage im(2, 2);
    im.set(0, 0, 255, 0, 0);
    // Pixel (1,1) is pure blue at alpha 128, for checking blending on the second draw.
    im.set(1, 1, 0, 0, 255, 128);
    SpriteEncoder encoder("s.bmp", 1);
    encoder.addFrame(encoder.addAction("a", 1), im, 0, 0);
    SpriteEncodeOptions options;
    // The frame's pixels are left in the archive and read again for each draw.
    options.deferred = true;
    options.compress = true;
    ArchiveWriter writer;
    writer.add(spriteEntry(encoder, options));
    CountingStream stream(writer.write());
    {
        ResourceArchive archive;
        RWopsPtr owned(stream.rw);  // closing it leaves the counting stream alive
        ASSERT_TRUE(archive.loadArchive(owned));
        SpriteResource *sprite = archive.findSprite("s.bmp");
        ASSERT_NE(sprite, nullptr);
        SpriteFrame &frame = sprite->findAction("a")->frame(0);
        ASSERT_TRUE(frame.deferred());
        EXPECT_EQ(frame.pixelBlock, nullptr);
        // Counts every read that starts at the frame's stored pixel offset.
        stream.watched = int(frame.archivePosition);

        SurfacePtr surface = makeSurface(4, 4, 32, 0xFF0000, 0xFF00, 0xFF);
        PaintInfo paint;
        ASSERT_TRUE(paint.bindSurface(surface.get()));
        auto *px = static_cast<uint32_t *>(surface->pixels);
        for (int use = 1; use <= 2; ++use) {
            SDL_FillRect(surface.get(), nullptr, 0);
            SDL_RWseek(stream.rw, 3, RW_SEEK_SET);
            drawFrame(paint, frame, 1, 1, ColorTransform::identityTransform(), paint.bounds());
            // Each draw reads the frame once more, so after use n the count is n.
            EXPECT_EQ(stream.readsAtWatched, use);
            // No pixel block is kept after a draw.
            EXPECT_EQ(frame.pixelBlock, nullptr);
            EXPECT_EQ(SDL_RWtell(stream.rw), 3);  // the archive's position is left as it was
            // Drawn at (1,1), image pixel (0,0) lands at px[5] and stays opaque red.
            EXPECT_EQ(px[1 * 4 + 1] & 0xFFFFFF, 0xFF0000u);
            // Image pixel (1,1) lands at px[10]. Half-alpha blue over black gives 255 * 128 >> 8 =
            // 127 in the blue channel.
            EXPECT_EQ(px[2 * 4 + 2] & 0xFFFFFF, uint32_t(255 * 128 >> 8));
        }
    }
    // Restores whatever stored-string state was in effect before this test, whatever loading the
    // archive left.
    storedStringState() = saved;
}

TEST(DeferredFrames, WithoutAnArchiveStreamTheyDrawNothing) {
    NewestArchiveState state;
    RgbaImage im(1, 1);
    im.set(0, 0, 1, 2, 3);
    SpriteEncoder encoder("s", 1);
    encoder.addFrame(encoder.addAction("a", 1), im);
    SpriteEncodeOptions options;
    options.deferred = true;
    std::vector<uint8_t> payload = encoder.payload(options);
    RWopsPtr stream(SDL_RWFromConstMem(payload.data(), int(payload.size())));
    // The payload's own stream is also passed as the archive stream, so the frame is deferred with
    // a stream to read from.
    std::unique_ptr<SpriteResource> sprite = readSpriteResource(stream.get(), stream.get());
    SpriteFrame &frame = sprite->findAction("a")->frame(0);
    frame.archiveStream = nullptr;  // as for an archive that keeps no stream open
    SurfacePtr surface = makeSurface(2, 2, 32, 0xFF0000, 0xFF00, 0xFF);
    SDL_FillRect(surface.get(), nullptr, 0x111111);
    PaintInfo paint;
    ASSERT_TRUE(paint.bindSurface(surface.get()));
    drawFrame(paint, frame, 0, 0, ColorTransform::identityTransform(), paint.bounds());
    // Without a stream the frame cannot be read. The first pixel keeps the fill value.
    EXPECT_EQ(*static_cast<uint32_t *>(surface->pixels), 0x111111u);
}

// A frame marked deferred inside an expanded (compressed) entry has no position in the archive
// stream: its pixels are read at once instead.
TEST(DeferredFrames, InsideAnExpandedEntryTheyAreLoadedAtOnce) {
    NewestArchiveState state;
    RgbaImage im(1, 1);
    im.set(0, 0, 1, 2, 3);
    SpriteEncoder encoder("s", 1);
    encoder.addFrame(encoder.addAction("a", 1), im);
    SpriteEncodeOptions options;
    options.deferred = true;
    std::vector<uint8_t> payload = encoder.payload(options);
    // The payload stands as the expanded entry's data. The archive stream at 342 is a separate
    // buffer of zeros.
    RWopsPtr expanded(SDL_RWFromConstMem(payload.data(), int(payload.size())));
    std::vector<uint8_t> other(64, 0);
    RWopsPtr archive(SDL_RWFromConstMem(other.data(), int(other.size())));
    // The frame's position in the expanded data means nothing in the archive stream. The reader
    // therefore loads its pixels at once and does not mark it deferred.
    std::unique_ptr<SpriteResource> sprite = readSpriteResource(expanded.get(), archive.get());
    ASSERT_TRUE(sprite);
    SpriteFrame &frame = sprite->findAction("a")->frame(0);
    EXPECT_FALSE(frame.deferred());
    ASSERT_TRUE(frame.pixelBlock);
    // releasePixels leaves a frame that is not deferred with its pixels, since they could not be
    // read again.
    frame.releasePixels();
    EXPECT_TRUE(frame.pixelBlock);
}

}  // namespace
}  // namespace tessary
