/*
 * Tests the stored-string reader and writer against a global StoredStringState that picks the
 * layout (a two-byte little-endian length, an optional kind byte, then narrow or wide characters)
 * and whether characters are scrambled. Each read runs over an SDL memory stream, and SDL_RWtell
 * shows how many bytes it consumed. Round trips write with MemoryWriteStream and read the bytes
 * back, once with the scramble flag and once without. The fixture saves the global state before
 * each test and restores it afterwards, because every test overwrites it.
 */
#include <gtest/gtest.h>

#include "data/stream.h"

namespace tessary {
namespace {

// Sets the stored-string state for one test and puts the previous one back afterwards.
class StoredStringTest : public ::testing::Test {
protected:
    // The state is global, so without this restore a later test would read with whatever layout
    // the last test chose.
    void SetUp() override { saved_ = storedStringState(); }
    void TearDown() override { storedStringState() = saved_; }
    // Fills StoredStringState in its field order: the first field set to true, then the scramble
    // flag, the archive index and the game version.
    void use(int gameVersion, int archiveIndex, bool scrambled) {
        storedStringState() = StoredStringState{true, scrambled, archiveIndex, gameVersion};
    }
    // SDL_RWFromMem reads the vector's bytes in place, so the vector must outlive the returned
    // stream.
    static RWopsPtr over(std::vector<uint8_t> &bytes) {
        return RWopsPtr(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    }
    StoredStringState saved_;
};

TEST_F(StoredStringTest, LayoutsAndTheirByteCounts) {
    struct Case {
        int game;
        int archive;
        std::vector<uint8_t> bytes;
        size_t consumed;
    };
    // The leading 2, 0 is a little-endian length of 2. The consumed count adds the kind byte, if
    // the layout has one, and the characters: the wide-only layout takes 2 + 2 × 2 = 6 bytes, and
    // the kind-byte layout with kind 1 takes 2 + 1 + 4 = 7.
    const Case cases[] = {
        {28, 0, {2, 0, 0, 'o', 'k'}, 5},        // kind byte, narrow
        {0, 4, {2, 0, 0, 'o', 'k'}, 5},         // kind byte from the archive index
        {28, 0, {2, 0, 1, 'o', 0, 'k', 0}, 7},  // kind byte, wide units that narrow
        {25, 2, {2, 0, 'o', 'k'}, 4},           // narrow only
        {27, 3, {2, 0, 'o', 0, 'k', 0}, 6},     // wide only: 2 + 4 bytes
        {26, 0, {2, 0, 'o', 0, 'k', 0}, 6},
    };
    for (const Case &c : cases) {
        use(c.game, c.archive, false);
        std::vector<uint8_t> bytes = c.bytes;
        // A trailing byte that is not part of the string, so a read that runs too far shows up in
        // the tell.
        bytes.push_back(0xEE);
        RWopsPtr rw = over(bytes);
        RtString s = readStoredString(rw.get());
        EXPECT_TRUE(s == "ok") << "game " << c.game << " archive " << c.archive;
        EXPECT_FALSE(s.isWide());
        EXPECT_EQ(size_t(SDL_RWtell(rw.get())), c.consumed);
    }
}

TEST_F(StoredStringTest, EmptyAndTerminatedStrings) {
    use(28, 0, false);
    std::vector<uint8_t> empty = {0, 0, 'x'};
    RWopsPtr rw = over(empty);
    EXPECT_TRUE(readStoredString(rw.get()).empty());
    // A length of 0 ends the read after the two length bytes, even in a layout with a kind byte;
    // the 'x' stays unread.
    EXPECT_EQ(SDL_RWtell(rw.get()), 2);

    // The length of 3 counts a terminating zero, which the reader drops, leaving length 2.
    std::vector<uint8_t> terminated = {3, 0, 0, 'a', 'b', 0};
    rw = over(terminated);
    RtString s = readStoredString(rw.get());
    EXPECT_EQ(s.length(), 2);
    EXPECT_TRUE(s == "ab");
}

TEST_F(StoredStringTest, ScrambledRoundTripAndRawBytesWithoutTheFlag) {
    const uint16_t wideUnits[] = {'W', 0x263A, 'x', 0};
    for (const RtString &original : {RtString("Player.3"), RtString(wideUnits)}) {
        MemoryWriteStream out;
        writeStoredString(out.rw(), original);
        std::vector<uint8_t> bytes = out.take();

        // With the scramble flag the reader undoes the writer's scrambling; without it the next
        // read returns the stored characters as they are.
        use(28, 0, true);
        RWopsPtr rw = over(bytes);
        EXPECT_EQ(readStoredString(rw.get()), original);

        use(28, 0, false);
        rw = over(bytes);
        RtString raw = readStoredString(rw.get());
        EXPECT_EQ(raw.length(), original.length());
        EXPECT_NE(raw, original);
        // The raw characters are the scramble chain itself.
        std::vector<uint16_t> expected(original.wideText(), original.wideText() + original.length());
        // Wide strings are checked unit by unit after scrambleUnits. Narrow strings are checked
        // byte by byte after scrambleBytes, and continue skips the wide check below.
        if (original.isWide()) {
            scrambleUnits(expected.data(), expected.size());
        } else {
            std::vector<uint8_t> b(original.c_str(), original.c_str() + original.length());
            scrambleBytes(b.data(), b.size());
            for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(uint8_t(raw.c_str()[i]), b[i]);
            continue;
        }
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(raw.unitAt(int32_t(i)), expected[i]);
    }
}

TEST_F(StoredStringTest, NameWhoseScrambledLastCharacterIsZeroSurvives) {
    // The second character equals the first one's scrambled value, so it scrambles to 0.
    uint8_t first = 'a';
    uint8_t scrambledFirst = first;
    scrambleBytes(&scrambledFirst, 1);
    const char text[] = {char(first), char(scrambledFirst), 0};
    RtString name(text);
    MemoryWriteStream out;
    writeStoredString(out.rw(), name);
    std::vector<uint8_t> bytes = out.take();
    use(28, 0, true);
    RWopsPtr rw = over(bytes);
    EXPECT_EQ(readStoredString(rw.get()), name);
    // The tell reaching the end of the buffer shows that the character that scrambled to 0 was
    // read as part of the name, not taken as its end.
    EXPECT_EQ(size_t(SDL_RWtell(rw.get())), bytes.size());
}

TEST_F(StoredStringTest, ScrambleLeavesTheWrittenValueUnchanged) {
    RtString name("Hero");
    MemoryWriteStream out;
    writeStoredString(out.rw(), name);
    EXPECT_EQ(name, RtString("Hero"));
    // Newest layout: length, kind byte, then the characters.
    EXPECT_EQ(out.bytes().size(), 2u + 1u + 4u);
}

TEST_F(StoredStringTest, ReadNameFollowsTheNameMode) {
    // The default state reads names as zero-terminated text: the tell of 5 includes the zero but
    // not the 'n' after it.
    storedStringState() = StoredStringState{};
    std::vector<uint8_t> zeroTerminated = {'v', 'i', 'e', 'w', 0, 'n'};
    RWopsPtr rw = over(zeroTerminated);
    EXPECT_TRUE(readName(rw.get()) == "view");
    EXPECT_EQ(SDL_RWtell(rw.get()), 5);

    // Once a length-prefixed layout is chosen, readName reads the length, the kind byte and the
    // characters.
    use(28, 0, false);
    std::vector<uint8_t> prefixed = {4, 0, 0, 'v', 'i', 'e', 'w'};
    rw = over(prefixed);
    EXPECT_TRUE(readName(rw.get()) == "view");
}

TEST_F(StoredStringTest, ShortReadLeavesZeros) {
    use(28, 0, false);
    // The length says 5, but only 2 characters follow the kind byte.
    std::vector<uint8_t> truncated = {5, 0, 0, 'a', 'b'};
    RWopsPtr rw = over(truncated);
    RtString s = readStoredString(rw.get());
    // The missing characters read as zeros; the last one is a dropped terminator.
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.c_str()[0], 'a');
    EXPECT_EQ(s.c_str()[2], 0);
}

// Scrambled names cut short read as if the missing bytes were there as zeros, wide or narrow.
TEST_F(StoredStringTest, ScrambledShortReadMatchesZeroPadding) {
    use(28, 0, true);
    for (uint8_t kind : {uint8_t(0), uint8_t(1)}) {
        const size_t unit = kind ? 2 : 1;
        const std::vector<uint8_t> chars = {0x31, 0x42, 0x07, 0x99, 0x5A, 0x10, 0x20, 0x66, 0x0F, 0x80, 0x11, 0x12};
        // Keeping up to 7 bytes also cuts the wide case in the middle of a unit, since 7 bytes is
        // 3.5 two-byte units.
        for (size_t kept = 0; kept <= 7; ++kept) {
            std::vector<uint8_t> cut = {6, 0, kind};
            cut.insert(cut.end(), chars.begin(), chars.begin() + kept);
            std::vector<uint8_t> padded = cut;
            // Pads to the full size the header promises: 3 header bytes plus 6 characters of 1 or
            // 2 bytes each.
            padded.resize(3 + 6 * unit, 0);
            RWopsPtr cutStream = over(cut), paddedStream = over(padded);
            RtString fromCut = readStoredString(cutStream.get());
            RtString fromPadded = readStoredString(paddedStream.get());
            EXPECT_EQ(fromCut.length(), fromPadded.length()) << "kind " << int(kind) << " kept " << kept;
            EXPECT_TRUE(fromCut == fromPadded) << "kind " << int(kind) << " kept " << kept;
        }
    }
}

TEST(StreamPrimitives, LittleEndianRoundTrip) {
    MemoryWriteStream out;
    writeU8(out.rw(), 0x12);
    writeU16(out.rw(), 0x3456);
    writeU32(out.rw(), 0x789ABCDE);
    std::vector<uint8_t> bytes = out.take();
    // Each value is written low byte first: 0x3456 becomes 0x56, 0x34.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78}));
    RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    EXPECT_EQ(readU8(rw.get()), 0x12);
    EXPECT_EQ(readU16(rw.get()), 0x3456);
    EXPECT_EQ(readU32(rw.get()), 0x789ABCDEu);
    // A read past the end of the bytes gives 0.
    EXPECT_EQ(readU32(rw.get()), 0u);
}

}  // namespace
}  // namespace tessary
