/*
 * Writes motion path records with the authoring writers and reads them back through a guarded SDL
 * memory stream, both alone and inside whole game files. Each test installs a process-wide
 * stored-string state before writing. The reader takes no layout argument, so this global must
 * match the state given to the writer. readFromBytes wraps a byte vector and checks that the
 * reader stops exactly at the record's end. expectSamePath compares every field and the raw bytes
 * of every key. Truncated records, an oversized key count and out-of-range offsets check the
 * failure paths and their reason text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/game_file_path_source.h"
#include "actors/path_record_reader.h"
#include "actors/path_table.h"
#include "authoring/game_file_writer.h"
#include "authoring/path_record_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/game_file_sections.h"
#include "data/stream.h"

namespace tessary {
namespace {

// Keeps the process-wide stored-string state and SDL error of one test to itself.
class PathRecordTest : public ::testing::Test {
protected:
    // Clears the SDL error so a reason left by an earlier test cannot show up in this one.
    void SetUp() override {
        saved_ = storedStringState();
        SDL_ClearError();
    }
    // Copies the saved state back so the next test starts with the layout it had before this one.
    void TearDown() override { storedStringState() = saved_; }
    StoredStringState saved_;
};

// A path whose every stored field differs from its default.
MotionPath samplePath(const char *name = "Zig zag") {
    PathStoredSettings settings;
    // Gives every raw byte a distinct value (0xA0, 0xA1, …), so a shifted, dropped or reordered
    // byte shows up as a mismatch.
    for (size_t i = 0; i < settings.raw.size(); ++i) settings.raw[i] = uint8_t(0xA0 + i);
    settings.first = 3;
    settings.second = 0xBEEF;
    settings.third = -7;
    settings.fourth = 123456;
    settings.fifth = -2000000000;
    std::vector<PathKey> keys(3);
    keys[0] = {1.5, -2.25, 0.1, 0.2, 0.3, 0, 0, 0};
    keys[1] = {100.125, 3e10, -0.5, 1.0, -1.0, 1, 17, 0xDEADBEEF};
    keys[2] = {-4, 8, 0, 0, 0, 0, 40, 1};
    return MotionPath(RtString(name), 41, keys, 2, settings);
}

// Compares field by field so a failure names the field that differs. The key count is asserted
// before the loop so indexing stays within both vectors.
void expectSamePath(const MotionPath &read, const MotionPath &written) {
    EXPECT_EQ(read.name(), written.name());
    EXPECT_EQ(read.frameCount(), written.frameCount());
    EXPECT_EQ(read.dimension(), written.dimension());
    EXPECT_EQ(read.storedSettings().raw, written.storedSettings().raw);
    EXPECT_EQ(read.storedSettings().first, written.storedSettings().first);
    EXPECT_EQ(read.storedSettings().second, written.storedSettings().second);
    EXPECT_EQ(read.storedSettings().third, written.storedSettings().third);
    EXPECT_EQ(read.storedSettings().fourth, written.storedSettings().fourth);
    EXPECT_EQ(read.storedSettings().fifth, written.storedSettings().fifth);
    ASSERT_EQ(read.keys().size(), written.keys().size());
    // Bit patterns must come back (NaN, -0), so the keys are compared byte for byte.
    for (size_t i = 0; i < read.keys().size(); ++i)
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        EXPECT_EQ(std::memcmp(&read.keys()[i], &written.keys()[i], sizeof(PathKey)), 0) << "key " << i;
}

// Takes the bytes by value so the SDL stream points into storage that outlives the read. The
// reason is copied out whether or not the read succeeds. A successful read must leave the position
// equal to the byte count, so the reader consumes exactly one record.
std::unique_ptr<MotionPath> readFromBytes(std::vector<uint8_t> bytes, std::string *reason = nullptr) {
    RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    GuardedReadStream in(rw.get());
    std::unique_ptr<MotionPath> path = readPath(in);
    if (reason) *reason = in.reason();
    if (path) {
        EXPECT_EQ(in.position(), int64_t(bytes.size())) << "the record is read to its end";
    }
    return path;
}

TEST_F(PathRecordTest, RoundTripsAtEveryNameLayout) {
    // The record is the same at every version; the name follows each version's stored-string layout.
    for (uint32_t version : {1u, 8u, 9u, 14u, 15u, 16u, 25u, 26u, 27u, 28u, 29u}) {
        SCOPED_TRACE(version);
        StoredStringState state = gameStoredStringState(version);
        storedStringState() = state;
        MotionPath written = samplePath();
        std::vector<uint8_t> bytes = writePathRecord(written, state);
        // Fixed part: 2 + 2 + 2 + 16 + 4 + 12, keys of 48 bytes, one trailing byte, plus the name.
        EXPECT_GE(bytes.size(), 38u + 3 * kStoredPathKeySize + 1);
        std::unique_ptr<MotionPath> read = readFromBytes(bytes);
        ASSERT_TRUE(read);
        expectSamePath(*read, written);
    }
}

TEST_F(PathRecordTest, KeysAreLaidOutAsStored) {
    storedStringState() = gameStoredStringState(9);
    std::vector<PathKey> keys(1);
    keys[0] = {1.0, 2.0, 0.0, 0.0, 0.0, 1, 0x0203, 0};
    std::vector<uint8_t> bytes = writePathRecord(MotionPath(RtString("A"), 5, keys), storedStringState());
    // Name "A" (u16 length 1, one byte), dimension, key count, frame count.
    ASSERT_EQ(bytes.size(), 3u + 6 + 16 + 16 + 48 + 1);
    EXPECT_EQ(bytes[3], 2);  // dimension
    EXPECT_EQ(bytes[5], 1);  // one key
    EXPECT_EQ(bytes[7], 5);  // five frames
    // The key starts at 3 + 6 + 32 = 41. Inside it, x is the first double, the linear flag sits at
    // offset 40 and the u16 frame at 42, low byte first.
    const uint8_t *key = bytes.data() + 3 + 6 + 32;
    double x;
    std::memcpy(&x, key, 8);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(key[40], 1);     // linear flag
    EXPECT_EQ(key[42], 0x03);  // frame, little-endian
    EXPECT_EQ(key[43], 0x02);
}

// Tries every proper prefix, from zero bytes up to one byte short, and requires each read to fail
// with a non-empty reason rather than return a partial path.
TEST_F(PathRecordTest, EveryCutShortRecordFailsCleanly) {
    storedStringState() = gameStoredStringState(29);
    std::vector<uint8_t> bytes = writePathRecord(samplePath(), storedStringState());
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::string reason;
        EXPECT_FALSE(readFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size), &reason)) << size;
        EXPECT_FALSE(reason.empty()) << size;
    }
}

// With the 3-byte name "P" and the u16 dimension before it, bytes 5 and 6 hold the key count.
// Setting both to 0xFF asks for 65535 keys, far beyond the record, and the exact reason text is
// required.
TEST_F(PathRecordTest, KeyCountBeyondTheBytesLeftIsRefusedBeforeReading) {
    storedStringState() = gameStoredStringState(20);
    std::vector<uint8_t> bytes = writePathRecord(samplePath("P"), storedStringState());
    // The key count sits after the name (3 bytes) and the dimension.
    bytes[5] = 0xFF;
    bytes[6] = 0xFF;
    std::string reason;
    EXPECT_FALSE(readFromBytes(bytes, &reason));
    EXPECT_EQ(reason, "Path key count larger than the file");
}

// readPathAt reads from an absolute offset and must put the caller's position back. The record
// sits after 10 filler bytes and the stream is parked at 4. A good read, a read at the very end
// and one at an offset near the top of the uint32 range all leave the position at 4.
TEST_F(PathRecordTest, ReadingAtAPositionLeavesTheStreamWhereItWas) {
    storedStringState() = gameStoredStringState(29);
    std::vector<uint8_t> bytes(10, 0xCC);
    std::vector<uint8_t> record = writePathRecord(samplePath(), storedStringState());
    bytes.insert(bytes.end(), record.begin(), record.end());
    RWopsPtr rw(SDL_RWFromMem(bytes.data(), int(bytes.size())));
    SDL_RWseek(rw.get(), 4, RW_SEEK_SET);
    std::unique_ptr<MotionPath> read = readPathAt(rw.get(), 10);
    ASSERT_TRUE(read);
    expectSamePath(*read, samplePath());
    EXPECT_EQ(SDL_RWtell(rw.get()), 4);
    EXPECT_FALSE(readPathAt(rw.get(), uint32_t(bytes.size())));
    EXPECT_FALSE(readPathAt(rw.get(), 0xFFFFFFF0u));
    EXPECT_EQ(SDL_RWtell(rw.get()), 4);
}

// Paths written into whole game files: read on demand through the index in the indexed layout, read
// one after another in the sequential one.
TEST_F(PathRecordTest, GameFilesOfEveryVersionCarryTheirPaths) {
    // Versions up to kLastSequential are read record after record, following the version word and
    // a u16 path count, with the version published first. Later versions go through the content
    // index and a GameFilePathSource.
    for (uint32_t version = 1; version <= game_format::kNewest; ++version) {
        SCOPED_TRACE(version);
        GameFileDescription game;
        game.formatVersion = version;
        MotionPath first = samplePath("Loop");
        MotionPath second = samplePath("Figure eight");
        game.paths = {pathFileRecord(first, version), pathFileRecord(second, version)};
        std::vector<uint8_t> file = writeGameFile(game);
        RWopsPtr rw(SDL_RWFromMem(file.data(), int(file.size())));
        PathTable table;
        if (version <= game_format::kLastSequential) {
            publishGameFormatVersion(version);
            GuardedReadStream in(rw.get());
            ASSERT_EQ(readU32(in.rw()), version);
            uint16_t count = readU16(in.rw());
            ASSERT_EQ(count, 2);
            for (uint16_t i = 0; i < count; ++i) ASSERT_TRUE(readPathInto(table, in)) << in.reason();
            ASSERT_TRUE(table.find(RtString("Loop")));
            expectSamePath(*table.find(RtString("Figure eight")), second);
            continue;
        }
        GameFileContents contents;
        ASSERT_TRUE(readGameFileContents(rw.get(), 0, contents));
        GameFileIndexes indexes;
        indexes.setPaths(contents.paths);
        GameFilePathSource source(indexes, rw.get());
        // Looking up one name reads only that record, which the size of 1 confirms. loadAll then
        // reads the rest.
        std::shared_ptr<const MotionPath> loop = table.pathByName(RtString("Loop"), &source);
        ASSERT_TRUE(loop);
        expectSamePath(*loop, first);
        EXPECT_EQ(table.size(), 1u) << "only the path asked for is read";
        ASSERT_TRUE(table.loadAll(source));
        expectSamePath(*table.find(RtString("Figure eight")), second);
    }
}

}  // namespace
}  // namespace tessary
