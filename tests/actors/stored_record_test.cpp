// Stored actor records written and read back at every format version, and damaged ones.
#include <sstream>

#include "actor_test_support.h"

namespace tessary::testing {
namespace {

using StoredRecordTest = ActorTest;

// Puts a value in nearly every field the layouts can hold: a plain animation and a sequence
// animation, cursor, text, tiles, clone index, senders and the editor byte. kind defaults to 4,
// and the truncation test passes 1 when it attaches a canvas.
StoredActorRecord richRecord(uint16_t kind = 4) {
    StoredActorRecord r = storedActor("crate", "ship");
    r.kind = kind;
    r.width = 64;
    r.height = 48;
    r.animations.push_back(plainAnimation("spin", 12));
    r.animations.back().framesAcross = 4;
    r.animations.back().gridA = 7;
    r.animations.back().ignoredB = 9;
    StoredAnimation seq;
    seq.isSequence = true;
    seq.name = RtString("wobble");
    seq.imageFile = RtString("spin");
    seq.frames = {2, 0, 1};
    seq.frameRate = 5;
    r.animations.push_back(seq);
    r.initialAnimation = RtString("spin");
    r.pathXDirection = 5;
    r.originX = -12;
    r.originY = 34;
    r.collisionEnabled = 0;
    r.animationForward = 0;
    r.createAtStartup = 0;
    r.cursor = StoredCursor{RtString("hand.bmp"), 2, 1, 3, 4, 1, 0};
    r.pathXName = RtString("loop");
    r.pathYName = RtString("random path");
    r.text = StoredText{RtString("Score"), RtString("arial"), 11, 22};
    r.zDepth = 5000;
    r.opacity = 128;
    StoredTileSet tiles;
    tiles.name = RtString("floor");
    tiles.settings[6] = 77;
    tiles.animationNames = {RtString("spin")};
    tiles.tiles = {StoredTile{1, 0, 2, 10, -20}};
    r.tiles = tiles;
    r.tileMode = 2;
    r.cloneIndex = 3;
    r.sendersExpected = 2;
    r.editorByte = 1;
    return r;
}

// Flattens the record into one string so a failed comparison prints the whole record. Byte-sized
// fields are cast to int so they print as numbers rather than characters.
std::string describe(const StoredActorRecord &r) {
    std::ostringstream o;
    o << r.name.str() << '|' << r.parentName.str() << '|' << r.kind << ' ' << r.width << 'x' << r.height << '|';
    for (const StoredAnimation &a : r.animations) {
        o << (a.isSequence ? "seq " : "plain ") << a.name.str() << ' ' << a.imageFile.str() << ' ' << a.framesAcross
          << ' ' << a.framesDown << ' ' << a.gridA << ' ' << a.gridB << ' ' << a.ignoredA << ' ' << a.ignoredB << " @"
          << a.frameRate << " [";
        for (uint16_t f : a.frames) o << f << ',';
        o << "];";
    }
    o << '|' << r.initialAnimation.str() << '|' << int(r.pathXDirection) << int(r.pathYDirection) << ' ' << r.originX
      << ',' << r.originY << ' ' << int(r.collisionEnabled) << int(r.animationForward) << int(r.createAtStartup) << '|'
      << r.cursor.image.str() << ' ' << r.cursor.framesAcross << r.cursor.framesDown << r.cursor.hotX << r.cursor.hotY
      << int(r.cursor.set) << '|' << r.pathXName.str() << '|' << r.pathYName.str();
    if (r.text)
        o << "|text " << r.text->text.str() << ' ' << r.text->fontName.str() << ' ' << r.text->fontA << ' '
          << r.text->fontB;
    o << "|z" << r.zDepth << " o" << int(r.opacity);
    if (r.tiles) {
        o << "|tiles " << r.tiles->name.str() << ' ' << r.tiles->settings[6] << ' ' << r.tiles->animationNames.size();
        for (const StoredTile &t : r.tiles->tiles)
            o << ' ' << t.key << ':' << t.animationIndex << ':' << int(t.frame) << ':' << t.x << ':' << t.y;
    }
    o << "|mode" << int(r.tileMode) << " clone" << r.cloneIndex << " senders" << r.sendersExpected << " editor"
      << int(r.editorByte);
    if (r.canvas) o << "|canvas " << r.canvas->width << 'x' << r.canvas->height << ' ' << r.canvas->pixels.size();
    return o.str();
}

// What a file of `version` keeps of `r`.
StoredActorRecord keptAt(StoredActorRecord r, uint32_t version) {
    namespace af = actor_format;
    // Each threshold resets the fields a version before it does not hold to the value the reader
    // leaves there. Every older version therefore gets the sum of all the later thresholds'
    // resets.
    if (version < af::kKindAndSize) {
        r.kind = 0;
        r.width = r.height = 0;
    }
    // Below kSequenceFlag, sequences are dropped and plain rates read back as 0. Up to
    // kAnimationRates, plain animations get kOldPlainFrameRate and sequences get 0.
    if (version < af::kSequenceFlag) {
        std::vector<StoredAnimation> plain;
        for (StoredAnimation a : r.animations) {
            if (a.isSequence) continue;
            a.frameRate = 0;
            plain.push_back(a);
        }
        r.animations = plain;
    } else if (version < af::kAnimationRates) {
        for (StoredAnimation &a : r.animations) a.frameRate = a.isSequence ? 0 : af::kOldPlainFrameRate;
    }
    if (version < af::kTileMode) r.tileMode = 0;
    if (version < af::kCloneIndex) r.cloneIndex = 0;
    if (version < af::kSendersExpected) r.sendersExpected = 0;
    if (version < af::kEditorByte) r.editorByte = 0;
    return r;
}

// For each of versions 1 to 29, the stored-string state is switched to that version before the
// record is read back. The reader must consume every byte and return exactly what keptAt predicts.
// Below kSequenceFlag, the sequence animation is removed before writing.
TEST_F(StoredRecordTest, EveryVersionReadsBackWhatItStores) {
    for (uint32_t version = 1; version <= 29; ++version) {
        StoredActorRecord r = richRecord();
        if (version < actor_format::kSequenceFlag) r.animations.pop_back();
        std::vector<uint8_t> bytes = writeStoredActorRecord(r, version);
        storedStringState() = gameFileStringState(version);
        RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        GuardedReadStream in(rw.get());
        StoredActorRecord back;
        ASSERT_TRUE(readStoredActorRecord(in, version, back)) << version << ": " << in.reason();
        EXPECT_EQ(in.remaining(), 0) << version;
        EXPECT_EQ(describe(back), describe(keptAt(r, version))) << "version " << version;
    }
}

TEST_F(StoredRecordTest, CanvasPixelsFromVersion22RoundTripCompressed) {
    // A 3 × 2 canvas, including zero pixels and pixels with every byte set, must come back
    // unchanged from kCanvasPixels on. At version 20 the record still reads, but with no canvas.
    for (uint32_t version : {20u, 22u, 26u, 29u}) {
        StoredActorRecord r = storedActor("paper");
        r.kind = 1;
        r.width = 3;
        r.height = 2;
        StoredCanvasPixels pixels;
        pixels.width = 3;
        pixels.height = 2;
        pixels.pixels = {0x01000000, 0xFF102030, 0x80FFFFFF, 0, 1, 0xDEADBEEF};
        r.canvas = pixels;
        std::vector<uint8_t> bytes = writeStoredActorRecord(r, version);
        ASSERT_FALSE(bytes.empty());
        storedStringState() = gameFileStringState(version);
        RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        GuardedReadStream in(rw.get());
        StoredActorRecord back;
        ASSERT_TRUE(readStoredActorRecord(in, version, back)) << in.reason();
        if (version < actor_format::kCanvasPixels) {
            EXPECT_FALSE(back.canvas.has_value());
            continue;
        }
        ASSERT_TRUE(back.canvas.has_value());
        EXPECT_EQ(back.canvas->pixels, pixels.pixels) << version;
    }
}

TEST_F(StoredRecordTest, OldestLayoutsHaveNoSequenceByteAndNoInitialNameWithoutAnimations) {
    StoredActorRecord r = storedActor("old");
    r.animations = {plainAnimation("a"), plainAnimation("b")};
    r.initialAnimation = RtString("b");
    std::vector<uint8_t> v2 = writeStoredActorRecord(r, 2);
    std::vector<uint8_t> v3 = writeStoredActorRecord(r, 3);
    // Version 3 adds one sequence byte to each of the two animations, so the same record grows by
    // 2 bytes.
    EXPECT_EQ(v3.size(), v2.size() + 2) << "one sequence byte per animation from version 3";

    StoredActorRecord none = storedActor("bare");
    StoredActorRecord withName = none;
    withName.initialAnimation = RtString("ignored");
    // With no animations the initial-animation name is not written, so both records give identical
    // bytes.
    EXPECT_EQ(writeStoredActorRecord(none, 29), writeStoredActorRecord(withName, 29));
}

// Every prefix of a good record is a damaged record: the read fails with a reason and leaves no actor.
TEST_F(StoredRecordTest, TruncatedRecordsFailCleanlyAtEveryLength) {
    // Every cut of the written record must fail with a reason and leave the live actor count
    // unchanged, so a failed read leaves no half-built actor. The full bytes must still read. From
    // version 22 the kind is 1 and a 64 × 48 canvas is attached.
    for (uint32_t version : {2u, 8u, 14u, 22u, 29u}) {
        TestServices s;
        StoredActorRecord r = richRecord(version >= 22 ? 1 : 4);
        r.parentName = RtString("Axis");
        if (version < 3) r.animations.pop_back();
        if (r.kind == 1) r.canvas = StoredCanvasPixels{0, 64, 48, std::vector<uint32_t>(64 * 48, 7)};
        std::vector<uint8_t> bytes = writeStoredActorRecord(r, version);
        size_t before = s.actors().liveCount();
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
            std::string reason;
            EXPECT_EQ(s.readRecord(part, version, &reason), kNoActor) << version << " cut at " << cut;
            EXPECT_FALSE(reason.empty());
            ASSERT_EQ(s.actors().liveCount(), before) << version << " cut at " << cut;
        }
        EXPECT_NE(s.readRecord(bytes, version), kNoActor) << version;
    }
}

// Counts and sizes that cannot fit in what is left of the stream fail before anything is allocated.
TEST_F(StoredRecordTest, ImpossibleCountsAndSizesFail) {
    // Each case pairs a byte string ending in an impossible count or size with the reader that has
    // to refuse it.
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        bool (*read)(GuardedReadStream &);
    };
    auto u32 = [](std::vector<uint8_t> &b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // The tile-name buffer ends in a 0xFFFFFFFF name count. The tile buffer ends in zero names
    // followed by 0x40000000 tiles.
    std::vector<uint8_t> names(2 + 28), tiles(2 + 28), canvasSize, canvasStored, sequence{1};
    u32(names, 0xFFFFFFFFu);
    u32(tiles, 0);
    u32(tiles, 0x40000000u);
    // Canvas words claiming a 100000 × 100000 canvas, with nothing left behind them.
    for (uint32_t v : {0u, 100000u, 100000u, 4u}) u32(canvasSize, v);
    // A 2 × 2 canvas that claims 0x7FFFFFFF compressed bytes, none of which are present.
    for (uint32_t v : {0u, 2u, 2u, 0x7FFFFFFFu}) u32(canvasStored, v);
    // An animation count of 65535 with no animations following it.
    std::vector<uint8_t> animations{0xFF, 0xFF};
    sequence.insert(sequence.end(), {0, 0, 0, 0, 0xFF, 0xFF});
    // One animation whose sequence byte is 1, followed by four zero bytes and a frame count of
    // 65535.
    std::vector<uint8_t> sequenceCount{1, 0};
    sequenceCount.insert(sequenceCount.end(), sequence.begin(), sequence.end());
    const Case cases[] = {
        {"tile names", names,
         [](GuardedReadStream &in) {
             StoredTileSet t;
             return readStoredTileSet(in, t);
         }},
        {"tiles", tiles,
         [](GuardedReadStream &in) {
             StoredTileSet t;
             return readStoredTileSet(in, t);
         }},
        {"canvas size", canvasSize,
         [](GuardedReadStream &in) {
             StoredCanvasPixels c;
             return readStoredCanvasPixels(in, c);
         }},
        {"canvas bytes", canvasStored,
         [](GuardedReadStream &in) {
             StoredCanvasPixels c;
             return readStoredCanvasPixels(in, c);
         }},
        {"animations", animations,
         [](GuardedReadStream &in) {
             std::vector<StoredAnimation> a;
             return readStoredAnimations(in, 29, a);
         }},
        {"sequence frames", sequenceCount,
         [](GuardedReadStream &in) {
             std::vector<StoredAnimation> a;
             return readStoredAnimations(in, 29, a);
         }},
    };
    // Each stream holds exactly the case's bytes, so a trusted count would run off the end. The
    // read must fail and give a reason.
    for (const Case &c : cases) {
        RWopsPtr rw(SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size())));
        GuardedReadStream in(rw.get());
        EXPECT_FALSE(c.read(in)) << c.what;
        EXPECT_FALSE(in.reason().empty()) << c.what;
    }
}

TEST_F(StoredRecordTest, DamagedCanvasPixelsFail) {
    StoredActorRecord r = storedActor("paper");
    r.kind = 1;
    r.width = r.height = 4;
    r.canvas = StoredCanvasPixels{0, 4, 4, std::vector<uint32_t>(16, 0x11223344)};
    std::vector<uint8_t> bytes = writeStoredActorRecord(r, 29);
    // The compressed block follows the kind (where a region's record first differs), the size and
    // the four canvas words.
    StoredActorRecord region = r;
    region.kind = 4;
    region.canvas.reset();
    std::vector<uint8_t> other = writeStoredActorRecord(region, 29);
    size_t kindAt = 0;
    while (bytes[kindAt] == other[kindAt]) ++kindAt;
    // The compressed block starts 2 + 8 + 16 = 26 bytes past the kind. Flipping its first two
    // bytes must make the read fail with a reason and no actor.
    size_t block = kindAt + 2 + 8 + 16;
    ASSERT_LT(block + 1, bytes.size());
    bytes[block] ^= 0xFF;
    bytes[block + 1] ^= 0xFF;
    TestServices s;
    std::string reason;
    EXPECT_EQ(s.readRecord(bytes, 29, &reason), kNoActor);
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace tessary::testing
