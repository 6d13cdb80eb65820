/*
 * Tests loadEmbeddedGame, which looks for a container beside the program and reads its trailer,
 * archive and file table. It hands the host the archive and the game file's base offset, and
 * enters game mode after a successful game load. After that, embedded files open by name through
 * openDataFile and openPackedFile. sampleGame describes one container, writeContainer turns it
 * into bytes and can report their layout, and each test writes those bytes under the name being
 * probed. Failure cases also check that no embedded file table stays registered.
 */
#include <gtest/gtest.h>

#include "authoring/container_writer.h"
#include "container_test_support.h"
#include "data/data_file.h"
#include "data/data_resources.h"
#include "data/embedded_file.h"
#include "data/packed_file.h"

namespace tessary {
namespace {

using namespace testing_support;

// Holds each value for five bytes and cycles through 0 to 10: bytes 0 to 4 are 0, 5 to 9 are 1,
// and 55 to 59 are 0 again.
std::vector<uint8_t> soundBytes() {
    std::vector<uint8_t> out(4000);
    for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t((i / 5) % 11);
    return out;
}

// A container of a format-29 game: a text resource, a packed sound, music and a level file.
ContainerDescription sampleGame(bool withProgram = true, bool withFiles = true) {
    ContainerDescription game;
    if (withProgram) game.programImage = bytesOf("MZ this stands for the player program");
    game.archive = ArchiveWriter(RtString("2.1.5"));
    // The same name state writes the text payload and goes into tableNames, so payload and
    // container are written under one string state.
    StoredStringState names = containerNameState(game.archive, 29);
    game.archive.add({RtString("credits"), ResourceKindTextData,
                      textDataPayload(RtString("credits"), 4, RtString("made with care"), names), true});
    game.gameFile = fakeGameFile(29);
    if (withFiles) {
        // Names are stored with backslashes; only the sound is packed, with NRV2B.
        game.files = {embeddedSound(RtString("sounds\\boom.wav"), soundBytes(), DecompressMethod::Nrv2b),
                      embeddedFile(RtString("music\\theme.ogg"), bytesOf("OggS music")),
                      embeddedFile(RtString("data\\levels.txt"), bytesOf("level one"))};
    }
    game.tableNames = names;
    return game;
}

class ContainerLoading : public ::testing::Test {
protected:
    void SetUp() override { host_.directory = RtString(dir_.path().c_str()); }

    // Declared first, so it is built before, and torn down after, the directory and host; the fake
    // loader publishes a format version into that shared state.
    StoredStringStateGuard guard_;
    TempDir dir_;
    FakeGameHost host_;
};

TEST_F(ContainerLoading, LoadsTheDatFileBesideTheProgram) {
    ContainerLayout layout;
    // Without a program image the container goes into prog.dat beside prog.exe.
    writeFile(dir_.file("prog.dat"), writeContainer(sampleGame(false), &layout));
    ASSERT_TRUE(loadEmbeddedGame(RtString("prog.exe"), host_));

    EXPECT_TRUE(host_.embedded);
    EXPECT_TRUE(host_.gameMode);
    EXPECT_EQ(host_.gameLoads, 1);
    // The host gets the game file's offset within the container, as the writer's layout recorded
    // it.
    EXPECT_EQ(host_.gameBase, layout.gameFilePosition);
    EXPECT_EQ(host_.marker, "GAME");
    TextData *credits = host_.archive.findTextData(RtString("credits"));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->text.str(), "made with care");

    ASSERT_TRUE(embeddedFileTable().enabled());
    EXPECT_EQ(embeddedFileTable().filesBase(), layout.filesBase);
    // A forward-slash name finds an entry stored with backslashes; the packed sound below comes
    // back expanded.
    RWopsPtr levels(openDataFile("data/levels.txt", "rb"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(readRest(levels.get()), bytesOf("level one"));
    RWopsPtr music(openDataFile("music\\theme.ogg", "rb"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(readRest(music.get()), bytesOf("OggS music"));
    RWopsPtr sound(openPackedFile("sounds/boom.wav", true));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(readRest(sound.get()), soundBytes());
    // A name differing in case finds nothing.
    EXPECT_EQ(openDataFile("Data\\Levels.txt", "rb"), nullptr);
}

TEST_F(ContainerLoading, FallsBackFromDatToExeToTheBareName) {
    std::vector<uint8_t> image = writeContainer(sampleGame());
    for (const char *file : {"prog.exe", "prog"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        FakeGameHost host;
        host.directory = RtString(dir.path().c_str());
        writeFile(dir.file(file), image);
        EXPECT_TRUE(loadEmbeddedGame(RtString("prog.exe"), host));
        EXPECT_EQ(host.gameLoads, 1);
        // Probing the names that are missing must leave no SDL error behind.
        EXPECT_STREQ(SDL_GetError(), "");
    }
}

TEST_F(ContainerLoading, NoContainerFileMeansNoGameButSuccess) {
    EXPECT_TRUE(loadEmbeddedGame(RtString("prog.exe"), host_));
    EXPECT_FALSE(host_.embedded);
    EXPECT_EQ(host_.gameLoads, 0);
    EXPECT_STREQ(SDL_GetError(), "");
}

TEST_F(ContainerLoading, AProgramWithoutAppendedDataFails) {
    writeFile(dir_.file("prog.exe"), bytesOf("MZ just a program, nothing appended to it"));
    // An existing file with no container at its end fails, unlike no file at all.
    EXPECT_FALSE(loadEmbeddedGame(RtString("prog.exe"), host_));
    EXPECT_FALSE(host_.embedded);
    EXPECT_EQ(host_.gameLoads, 0);
}

TEST_F(ContainerLoading, AGameThatFailsToLoadClosesTheContainer) {
    writeFile(dir_.file("prog.dat"), writeContainer(sampleGame()));
    host_.failGameLoad = true;
    EXPECT_FALSE(loadEmbeddedGame(RtString("prog"), host_));
    EXPECT_FALSE(host_.gameMode);
    // The failed load leaves the archive without a stream and no embedded file table registered.
    EXPECT_EQ(host_.archive.ownedStream(), nullptr);
    EXPECT_FALSE(embeddedFileTable().enabled());
}

TEST_F(ContainerLoading, AnEmptyFileTableRegistersNothing) {
    TempDir elsewhere;
    writeFile(elsewhere.file("levels.txt"), bytesOf("from disk"));
    writeFile(dir_.file("prog.dat"), writeContainer(sampleGame(true, false)));
    ASSERT_TRUE(loadEmbeddedGame(RtString("prog"), host_));
    EXPECT_FALSE(embeddedFileTable().enabled());
    // With no table, openDataFile reads the disk path as given.
    RWopsPtr rw(openDataFile(elsewhere.file("levels.txt").c_str(), "rb"));
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(readRest(rw.get()), bytesOf("from disk"));
}

TEST_F(ContainerLoading, ReplacingTheArchiveForgetsTheEmbeddedFiles) {
    writeFile(dir_.file("prog.dat"), writeContainer(sampleGame()));
    ASSERT_TRUE(loadEmbeddedGame(RtString("prog"), host_));
    RWopsPtr open(openDataFile("data\\levels.txt", "rb"));
    ASSERT_NE(open, nullptr);
    host_.archive.unload();
    EXPECT_FALSE(embeddedFileTable().enabled());
    char c;
    // A stream opened before the unload reads nothing after it.
    EXPECT_EQ(SDL_RWread(open.get(), &c, 1, 1), 0);
}

void putU32At(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

TEST_F(ContainerLoading, CorruptContainersFailCleanly) {
    ContainerLayout layout;
    const std::vector<uint8_t> good = writeContainer(sampleGame(), &layout);
    // The trailer is the last 16 bytes; the cases overwrite its words at offsets 0, 4 and 8, which
    // their labels tie to the archive, the files base and the table.
    const size_t trailer = good.size() - 16;
    auto spoil = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char *label;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"truncated trailer", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"shorter than a trailer", bytesOf("TSYX")},
        {"archive past the end", spoil([&](auto &b) { putU32At(b, trailer, 0x7FFFFFF0); })},
        {"table past the end", spoil([&](auto &b) { putU32At(b, trailer + 8, uint32_t(good.size())); })},
        {"files base after the table", spoil([&](auto &b) { putU32At(b, trailer + 4, layout.tablePosition + 1); })},
        {"archive magic spoiled", spoil([&](auto &b) { b[layout.archivePosition] = '?'; })},
        {"table count larger than the file", spoil([&](auto &b) { putU32At(b, layout.tablePosition, 0x40000000); })},
        {"table entry past the files", spoil([&](auto &b) { putU32At(b, trailer - 8, 0x01000000); })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        FakeGameHost host;
        host.directory = RtString(dir.path().c_str());
        writeFile(dir.file("prog.dat"), c.bytes);
        EXPECT_FALSE(loadEmbeddedGame(RtString("prog"), host));
        EXPECT_FALSE(embeddedFileTable().enabled());
    }
}

}  // namespace
}  // namespace tessary
