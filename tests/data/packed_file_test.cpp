/*
 * Tests openPackedFile, which opens a sound either as a packed block in a registered embedded
 * container or as a plain disk file. A packed block is an eight-byte header followed by the stored
 * bytes; the header holds the raw size and then the stored size as little-endian 32-bit values.
 * The fixture lays the blocks back to back in one memory image, registers their offsets and
 * forgets the container on teardown. Corrupt blocks must yield no stream.
 */
#include <gtest/gtest.h>

#include "authoring/packed_block_writer.h"
#include "container_test_support.h"
#include "data/embedded_file.h"
#include "data/packed_file.h"

namespace tessary {
namespace {

using namespace testing_support;

std::vector<uint8_t> soundBytes(size_t size) {
    std::vector<uint8_t> out(size);
    // Each value repeats three times and the values cycle through 0 to 16, so i = 0..2 give 0,
    // 3..5 give 1 and 51..53 wrap back to 0; the repetition lets packBlock shrink it.
    for (size_t i = 0; i < size; ++i) out[i] = uint8_t((i / 3) % 17);
    return out;
}

std::vector<uint8_t> header(uint32_t raw, uint32_t stored) {
    std::vector<uint8_t> out;
    for (uint32_t v : {raw, stored})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

// Packed blocks as embedded files: the container image holds each at its own offset.
class PackedFiles : public ::testing::Test {
protected:
    // The container is unregistered before it is closed, so the registry is not left holding a
    // closed stream.
    void TearDown() override {
        if (container_) {
            forgetEmbeddedContainer(container_);
            SDL_RWclose(container_);
        }
    }
    void install(const std::vector<std::pair<std::string, std::vector<uint8_t>>> &files) {
        std::vector<EmbeddedFileEntry> entries;
        for (auto &[name, bytes] : files) {
            entries.push_back({uint32_t(image_.size()), uint32_t(bytes.size()), name});
            image_.insert(image_.end(), bytes.begin(), bytes.end());
        }
        // container_ reads image_'s buffer in place, so image_ must not be modified or grow while
        // the container is registered.
        container_ = SDL_RWFromConstMem(image_.data(), int(image_.size()));
        registerEmbeddedFiles(container_, 0, entries);
    }

    StoredStringStateGuard guard_;
    std::vector<uint8_t> image_;
    SDL_RWops *container_ = nullptr;
};

TEST_F(PackedFiles, CompressedSoundsAreExpandedWithTheGamesMethod) {
    std::vector<uint8_t> sound = soundBytes(5000);
    // The game format version picks the decompression method; 19 pairs with Lzo1x here.
    storedStringState().gameFormatVersion = 19;
    std::vector<uint8_t> packed = packBlock(sound, DecompressMethod::Lzo1x);
    ASSERT_LT(packed.size(), sound.size());
    install({{"boom.wav", packed}});
    RWopsPtr rw(openPackedFile("boom.wav", true));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(readRest(rw.get()), sound);
}

TEST_F(PackedFiles, UncompressedSoundsAreReadFromTheContainerPastTheHeader) {
    std::vector<uint8_t> sound = bytesOf("RIFF tiny");
    std::vector<uint8_t> packed = packBlock(sound, DecompressMethod::Nrv2b);
    // Nine bytes do not shrink, so the block holds equal raw and stored sizes followed by the
    // bytes as they are.
    ASSERT_EQ(packed, [&] {
        auto h = header(uint32_t(sound.size()), uint32_t(sound.size()));
        h.insert(h.end(), sound.begin(), sound.end());
        return h;
    }());
    install({{"tiny.wav", packed}});
    RWopsPtr rw(openPackedFile("tiny.wav", true));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(embeddedFileTable().openStreams(), 1);  // the embedded stream itself, no copy
    EXPECT_EQ(readRest(rw.get()), sound);
}

TEST_F(PackedFiles, OutsideAnEmbeddedGameTheFileIsReadAsItIs) {
    TempDir dir;
    writeFile(dir.file("plain.wav"), bytesOf("plain wave"));
    RWopsPtr rw(openPackedFile(dir.file("plain.wav").c_str(), false));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(readRest(rw.get()), bytesOf("plain wave"));
}

TEST_F(PackedFiles, InAnEmbeddedGameADiskFileIsNotTakenForAPackedBlock) {
    // A container must be registered so the embedded-game path is active, but disk.wav is not in
    // it.
    install({{"other.wav", packBlock(soundBytes(100), DecompressMethod::Nrv2b)}});
    TempDir dir;
    // Read as a packed block, its first eight bytes would be taken for a header and dropped.
    std::vector<uint8_t> plain = bytesOf("00000000 then the sound");
    writeFile(dir.file("disk.wav"), plain);
    RWopsPtr rw(openPackedFile(dir.file("disk.wav").c_str(), true));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(readRest(rw.get()), plain);
}

TEST_F(PackedFiles, CorruptBlocksYieldNoStream) {
    storedStringState().gameFormatVersion = 25;
    std::vector<uint8_t> sound = soundBytes(3000);
    std::vector<uint8_t> good = packBlock(sound, DecompressMethod::Nrv2b);
    // Keeps the good payload but puts a made-up header in front of it.
    auto withHeader = [&](uint32_t raw, uint32_t stored) {
        auto out = header(raw, stored);
        out.insert(out.end(), good.begin() + 8, good.end());
        return out;
    };
    uint32_t storedSize = uint32_t(good.size() - 8);
    // Each entry breaks one rule: a file shorter than the header, raw sizes 50 above or below what
    // the payload expands to, a stored size 1000 bytes past the data, a raw size near 4 GiB, and a
    // payload missing its last 10 bytes.
    install({
        {"short-header.wav", {1, 2, 3, 4, 5}},
        {"expands-short.wav", withHeader(uint32_t(sound.size()) + 50, storedSize)},
        {"expands-long.wav", withHeader(uint32_t(sound.size()) - 50, storedSize)},
        {"stored-past-end.wav", withHeader(0xFFFFFFF0u, storedSize + 1000)},
        {"huge-raw.wav", withHeader(0xFFFFFFF0u, storedSize)},
        {"cut.wav", std::vector<uint8_t>(good.begin(), good.end() - 10)},
    });
    for (const char *name : {"short-header.wav", "expands-short.wav", "expands-long.wav", "stored-past-end.wav",
                             "huge-raw.wav", "cut.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(openPackedFile(name, true), nullptr);
    }
    // None of the failed opens leaves a container stream open.
    EXPECT_EQ(embeddedFileTable().openStreams(), 0);
}

}  // namespace
}  // namespace tessary
