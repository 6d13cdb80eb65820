/*
 * Exercises the table that serves files packed inside a container stream through openDataFile. A
 * fixture builds an in-memory image, registers its entries relative to a files base, and forgets
 * the container before closing it. The tests cover name matching, first-entry precedence, and the
 * rule that only "rb" opens come from the table. They also check clamped seeks and whole-element
 * reads, separate positions for streams sharing one container, behaviour after the registration is
 * dropped, refusal of corrupt stored tables, and two threads reading at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

#include "authoring/container_writer.h"
#include "container_test_support.h"
#include "data/data_file.h"
#include "data/embedded_file.h"

namespace tessary {
namespace {

using namespace testing_support;

// A container image in memory: 10 bytes before the files base, then the files back to back.
class EmbeddedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The ten leading bytes stand for whatever precedes the files; registration passes 10 as
        // the files base, so entry offsets count from the byte after them.
        image_ = bytesOf("0123456789");
        add("Sounds\\boom.wav", bytesOf("BOOM-BYTES"));
        add("music\\theme.ogg", bytesOf("theme music, twenty"));
        add("data/levels.txt", bytesOf("level one"));
        // The stream reads straight out of image_, so no file may be added after this point:
        // growing the vector could move the bytes the stream points at.
        container_ = SDL_RWFromConstMem(image_.data(), int(image_.size()));
        registerEmbeddedFiles(container_, 10, entries_);
    }
    void TearDown() override {
        // The registration is dropped before the stream it names is closed.
        forgetEmbeddedContainer(container_);
        SDL_RWclose(container_);
    }
    void add(const std::string &name, const std::vector<uint8_t> &bytes) {
        // Offsets are relative to the files base, so the three files land at 0, 10 and 29, with
        // sizes 10, 19 and 9.
        entries_.push_back({uint32_t(image_.size() - 10), uint32_t(bytes.size()), name});
        image_.insert(image_.end(), bytes.begin(), bytes.end());
    }

    std::vector<uint8_t> image_;
    std::vector<EmbeddedFileEntry> entries_;
    SDL_RWops *container_ = nullptr;
};

TEST_F(EmbeddedFiles, EitherSeparatorFindsTheEntryButLetterCaseMatters) {
    // Backslash, slash and a doubled slash all resolve to the same entry.
    for (const char *name : {"Sounds\\boom.wav", "Sounds/boom.wav", "Sounds//boom.wav", "data\\levels.txt"}) {
        SCOPED_TRACE(name);
        RWopsPtr rw(openDataFile(name, "rb"));
        ASSERT_NE(rw, nullptr);
        std::string expected = std::string(name).find("levels") != std::string::npos ? "level one" : "BOOM-BYTES";
        EXPECT_EQ(readRest(rw.get()), bytesOf(expected));
    }
    // A different letter case or a shortened name matches nothing, and the failure leaves an SDL
    // error naming the requested path.
    for (const char *name : {"sounds\\boom.wav", "Sounds\\BOOM.wav", "Sounds\\boom.wa"}) {
        SCOPED_TRACE(name);
        SDL_ClearError();
        EXPECT_EQ(openDataFile(name, "rb"), nullptr);
        EXPECT_EQ(std::string(SDL_GetError()), std::string("Couldn't open ") + name);
    }
}

TEST_F(EmbeddedFiles, TheFirstEntryOfANameWins) {
    std::vector<EmbeddedFileEntry> entries = entries_;
    // This entry differs from the fixture's boom.wav only in its separator, and it comes later, so
    // it is ignored.
    entries.push_back({10, 5, "Sounds/boom.wav"});
    // Placed ahead of the real levels entry, this four-byte window over the first file wins, so
    // the name reads "BOOM".
    entries.insert(entries.begin(), {0, 4, "data\\levels.txt"});
    // Registering again for the same container replaces the fixture's table; TearDown still
    // forgets it.
    registerEmbeddedFiles(container_, 10, entries);
    RWopsPtr boom(openDataFile("Sounds\\boom.wav", "rb"));
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(readRest(boom.get()), bytesOf("BOOM-BYTES"));
    RWopsPtr levels(openDataFile("data/levels.txt", "rb"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(readRest(levels.get()), bytesOf("BOOM"));
}

TEST_F(EmbeddedFiles, OnlyBinaryReadingIsServedFromTheContainer) {
    TempDir dir;
    writeFile(dir.file("shadow.txt"), bytesOf("disk copy"));
    // An entry whose name is the disk file's path hides the disk file, but only for "rb".
    std::vector<EmbeddedFileEntry> entries = entries_;
    // Bytes 0 to 10 of the files region are boom.wav's, so a binary read of the disk path yields
    // "BOOM-BYTES".
    entries.push_back({0, 10, dir.file("shadow.txt")});
    registerEmbeddedFiles(container_, 10, entries);

    RWopsPtr embedded(openDataFile(dir.file("shadow.txt").c_str(), "rb"));
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(readRest(embedded.get()), bytesOf("BOOM-BYTES"));
    // Text mode bypasses the table and reads the disk file.
    RWopsPtr text(openDataFile(dir.file("shadow.txt").c_str(), "r"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(readRest(text.get()), bytesOf("disk copy"));
    {
        // Writing also goes to disk. The inner scope closes the stream so the bytes are flushed
        // before the reread.
        RWopsPtr written(openDataFile(dir.file("shadow.txt").c_str(), "wb"));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(SDL_RWwrite(written.get(), "new", 1, 3), 3);
    }
    RWopsPtr reread(openDataFile(dir.file("shadow.txt").c_str(), "r"));
    EXPECT_EQ(readRest(reread.get()), bytesOf("new"));
    // The container image itself is left untouched by the write.
    EXPECT_EQ(std::string(image_.begin() + 10, image_.begin() + 20), "BOOM-BYTES");
}

TEST_F(EmbeddedFiles, SeekIsClampedToTheWindow) {
    RWopsPtr rw(openDataFile("music\\theme.ogg", "rb"));
    ASSERT_NE(rw, nullptr);
    // theme.ogg is 19 bytes long. A negative absolute seek clamps to 0 and seeks past the end
    // clamp to 19; from the end, 19 - 14 = 5, then 5 + 2 = 7.
    EXPECT_EQ(SDL_RWseek(rw.get(), -5, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWseek(rw.get(), 0, RW_SEEK_END), 19);
    EXPECT_EQ(SDL_RWseek(rw.get(), 100, RW_SEEK_CUR), 19);
    EXPECT_EQ(SDL_RWseek(rw.get(), -14, RW_SEEK_END), 5);
    EXPECT_EQ(SDL_RWseek(rw.get(), 2, RW_SEEK_CUR), 7);
    char c = 0;
    EXPECT_EQ(SDL_RWread(rw.get(), &c, 1, 1), 1);
    // Byte 7 of "theme music" is 'u', and the read moves the position to 8.
    EXPECT_EQ(c, 'u');
    SDL_ClearError();
    // An unknown whence fails with -1 and leaves the position at 8.
    EXPECT_EQ(SDL_RWseek(rw.get(), 0, 7), -1);
    EXPECT_STREQ(SDL_GetError(), "Unknown value for 'whence'");
    EXPECT_EQ(SDL_RWtell(rw.get()), 8);
    // Embedded streams refuse writes.
    EXPECT_EQ(SDL_RWwrite(rw.get(), "x", 1, 1), 0);
}

TEST_F(EmbeddedFiles, ShortReadsReturnWholeElementsOnly) {
    RWopsPtr rw(openDataFile("Sounds\\boom.wav", "rb"));
    ASSERT_NE(rw, nullptr);
    ASSERT_EQ(SDL_RWseek(rw.get(), 4, RW_SEEK_SET), 4);
    char buffer[40] = {};
    // Six bytes remain: one element of four, and the position moves by four.
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 4, 10), 1);
    EXPECT_EQ(std::string(buffer, 4), "-BYT");
    EXPECT_EQ(SDL_RWtell(rw.get()), 8);
    // Only two bytes remain, less than one four-byte element, so nothing is read. The position
    // stays at 8, as the next single-byte read getting both bytes shows.
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 4, 1), 0);
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 1, 10), 2);
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 1, 10), 0);
}

TEST_F(EmbeddedFiles, StreamsReadAlternatelySeeTheirOwnBytes) {
    RWopsPtr a(openDataFile("Sounds\\boom.wav", "rb"));
    RWopsPtr b(openDataFile("music\\theme.ogg", "rb"));
    ASSERT_TRUE(a && b);
    // openStreams counts the streams currently open over the table; closing one lowers it.
    EXPECT_EQ(embeddedFileTable().openStreams(), 2);
    std::string seenA, seenB;
    char c;
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(SDL_RWread(a.get(), &c, 1, 1), 1);
        seenA += c;
        ASSERT_EQ(SDL_RWread(b.get(), &c, 1, 1), 1);
        seenB += c;
        // Someone else moving the container in between changes nothing.
        SDL_RWseek(container_, 0, RW_SEEK_SET);
    }
    EXPECT_EQ(seenA, "BOOM-BYTES");
    // These are the first ten of the 19 bytes of theme.ogg.
    EXPECT_EQ(seenB, "theme musi");
    a.reset();
    EXPECT_EQ(embeddedFileTable().openStreams(), 1);
}

TEST_F(EmbeddedFiles, ReplacedOrForgottenTablesServeNothing) {
    RWopsPtr before(openDataFile("Sounds\\boom.wav", "rb"));
    ASSERT_NE(before, nullptr);
    // Once the container is forgotten, the table is disabled and new opens fail. A stream opened
    // earlier reads nothing but still counts until it is closed.
    forgetEmbeddedContainer(container_);
    EXPECT_FALSE(embeddedFileTable().enabled());
    EXPECT_EQ(openDataFile("Sounds\\boom.wav", "rb"), nullptr);
    char buffer[4];
    EXPECT_EQ(SDL_RWread(before.get(), buffer, 1, 4), 0);
    before.reset();
    EXPECT_EQ(embeddedFileTable().openStreams(), 0);
}

TEST(EmbeddedFileTableReading, CorruptTablesAreRefused) {
    // The guard restores the shared string state afterwards. Names here are written
    // zero-terminated without a length prefix, which matches lengthPrefixed being false.
    StoredStringStateGuard guard;
    storedStringState().lengthPrefixed = false;
    auto table = [](uint32_t count, const std::vector<std::tuple<std::string, uint32_t, uint32_t>> &rows) {
        MemoryWriteStream out;
        writeU32(out.rw(), count);
        for (auto &[name, offset, size] : rows) {
            // The name is written together with its terminating zero.
            SDL_RWwrite(out.rw(), name.c_str(), 1, int(name.size() + 1));
            writeU32(out.rw(), offset);
            writeU32(out.rw(), size);
        }
        return out.take();
    };
    struct Case {
        const char *label;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    // Tables at position 100 of a stream whose data region is [40, 100).
    std::vector<Case> cases = {
        {"good", table(2, {{"a", 0, 10}, {"b", 10, 50}}), true},
        {"empty", table(0, {}), true},
        {"count larger than the file", table(0x7FFFFFFF, {{"a", 0, 10}}), false},
        {"offset past the region", table(1, {{"a", 61, 0}}), false},
        {"size past the region", table(1, {{"a", 10, 51}}), false},
        {"wrapping size", table(1, {{"a", 10, 0xFFFFFFF8u}}), false},
        {"fewer entries than counted", table(3, {{"a", 0, 1}}), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // One hundred zero bytes precede the table, which starts at 100 and runs to the end of the
        // image.
        std::vector<uint8_t> image(100, 0);
        image.insert(image.end(), c.bytes.begin(), c.bytes.end());
        SDL_RWops *rw = SDL_RWFromConstMem(image.data(), int(image.size()));
        std::vector<EmbeddedFileEntry> entries;
        // Entries must fit the 60-byte region that starts at 40. "good" ends exactly at 60, while
        // an offset of 61 or an end of 10 + 51 overshoots, and 10 + 0xFFFFFFF8 wraps in 32 bits to
        // 2.
        EXPECT_EQ(readEmbeddedFileTable(rw, 100, uint32_t(image.size()), 40, entries), c.ok);
        SDL_RWclose(rw);
    }
}

// Two threads each read their own embedded file through the one shared container stream, with
// seeks and reads of odd sizes interleaved as the scheduler pleases.
TEST(EmbeddedFileThreads, ConcurrentReadersEachGetTheirOwnBytes) {
    TempDir dir;
    std::vector<uint8_t> first(200000), second(150000);
    // Each file gets its own byte pattern, so a read from the wrong offset or the wrong file shows
    // up as a mismatch.
    for (size_t i = 0; i < first.size(); ++i) first[i] = uint8_t(i * 7 + 1);
    for (size_t i = 0; i < second.size(); ++i) second[i] = uint8_t(i * 13 + 5);
    ContainerDescription description;
    description.programImage = bytesOf("MZ program image");
    description.gameFile = fakeGameFile(29);
    description.files = {embeddedFile(RtString("one.bin"), first), embeddedFile(RtString("two.bin"), second)};
    description.tableNames = containerNameState(description.archive, 29);
    ContainerLayout layout;
    // writeContainer reports where the files region begins through layout.filesBase.
    std::vector<uint8_t> image = writeContainer(description, &layout);
    writeFile(dir.file("game.dat"), image);

    SDL_RWops *container = SDL_RWFromFile(dir.file("game.dat").c_str(), "rb");
    ASSERT_NE(container, nullptr);
    // The two files lie back to back from the files base, the second starting where the first one
    // ends.
    registerEmbeddedFiles(
        container, layout.filesBase,
        {{0, uint32_t(first.size()), "one.bin"}, {uint32_t(first.size()), uint32_t(second.size()), "two.bin"}});

    std::atomic<int> mismatches{0};
    auto reader = [&](const char *name, const std::vector<uint8_t> &expected, uint32_t seed) {
        std::mt19937 rng(seed);
        RWopsPtr rw(openDataFile(name, "rb"));
        // A failed open counts as a mismatch, so the test fails instead of the thread reading
        // through a null stream.
        if (!rw) {
            ++mismatches;
            return;
        }
        std::vector<uint8_t> buffer(64);
        for (int round = 0; round < 20000; ++round) {
            // at stays below the file size and length runs from 1 to 64. Near the end the read is
            // short: at size - 3 with length 10, want is 3.
            int at = int(rng() % expected.size());
            int length = int(1 + rng() % buffer.size());
            SDL_RWseek(rw.get(), at, RW_SEEK_SET);
            int got = SDL_RWread(rw.get(), buffer.data(), 1, length);
            int want = std::min<int>(length, int(expected.size()) - at);
            if (got != want || std::memcmp(buffer.data(), expected.data() + at, size_t(got)) != 0) ++mismatches;
        }
    };
    // std::cref lets both threads read the vectors in place instead of copying them into the
    // thread objects.
    std::thread a(reader, "one.bin", std::cref(first), 1u);
    std::thread b(reader, "two.bin", std::cref(second), 2u);
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);
    forgetEmbeddedContainer(container);
    SDL_RWclose(container);
}

}  // namespace
}  // namespace tessary
