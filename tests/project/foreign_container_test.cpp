// Containers that pack did not make: unpacking keeps every part the project format does not yet
// describe as bytes, so packing the result gives a game with the same contents; damaged containers
// fail with one message and leave nothing behind; names never lead outside the project folder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "authoring/container_writer.h"
#include "authoring/game_file_writer.h"
#include "authoring/sprite_encoder.h"
#include "data/resource.h"
#include "project/game_contents.h"
#include "project_test_support.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;

// Builds a container by hand, without packing a project, so its parts need not match what the
// project writers produce. The archive holds three entries in this order: a sprite, a font-kind
// entry and a text. The game file has one event set, two actors (the second with no bytes), a
// width of 200 and an 8-bit title. Two embedded files follow, and the first has parent-folder
// parts in its name.
std::vector<uint8_t> foreignContainer() {
    ContainerDescription container;
    // This one string state serves the sprite payload, the text payload and the container's table
    // names below, so the names agree across all three.
    StoredStringState names = containerNameState(container.archive, game_format::kNewest);
    // A sprite whose stored name differs from its index name, a font-kind entry and a text.
    SpriteEncoder sprite(RtString("hero"), 4);
    RgbaImage picture(3, 2);
    picture.set(1, 1, 255, 0, 0);
    // A single 3 by 2 frame with one pixel set goes into the action made here.
    sprite.addFrame(sprite.addAction(RtString("walk"), 2), picture, 1, 1);
    SpriteEncodeOptions options;
    options.names = names;
    container.archive.add({RtString("actors\\hero"), ResourceKindSprite, sprite.payload(options)});
    container.archive.add({RtString("font"), ResourceKindFont, {1, 2, 3, 4, 5}});
    container.archive.add(
        {RtString("note"), ResourceKindTextData, textDataPayload(RtString("note"), 1, RtString("hi"), names)});

    GameFileDescription game;
    game.archiveFormatIndex = 5;
    game.eventSets.push_back({RtString("hero"), {9, 8, 7}});
    game.actors.push_back({RtString("hero.0"), {1, 2, 3, 4, 5, 6}});
    // An actor stored with no bytes; the unpack check expects its record to hold only its name.
    game.actors.push_back({RtString("ghost.1"), {}});
    game.settings.width = 200;
    game.settings.title = RtString("Caf\xe9 \xabtest\xbb");  // 8-bit text, as Windows games stored it
    container.gameFile = writeGameFile(game);
    container.tableNames = names;
    // Its name climbs two folders up. NamesNeverLeadOutsideTheProject checks that unpacking writes
    // it under a generated name inside the project instead.
    container.files.push_back(embeddedFile(RtString("..\\..\\evil.txt"), std::vector<uint8_t>{'x'}));
    container.files.push_back(embeddedFile(RtString("music\\theme.ogg"), std::vector<uint8_t>{'O', 'g', 'g'}));
    return writeContainer(container);
}

// Unpacks the foreign container and checks game.json. It then packs the folder again and compares
// both containers as read back, entry by entry. The final byte-for-byte comparison shows that
// nothing was reordered or rewritten.
TEST(ForeignContainer, RepacksToTheSameContents) {
    Scratch scratch("foreign");
    writeBytes(scratch / "game.dat", foreignContainer());
    ProjectError error;
    ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "project", error)) << error.text();
    nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "project" / "game.json"));
    // The sprite the writers cannot reproduce and the font stay payload bytes.
    EXPECT_TRUE(game["images"].empty());
    // Resources keep archive order: the sprite as raw bytes at 0, the font-kind entry at 1 and the
    // text at 2.
    ASSERT_EQ(game["resources"].size(), 3u);
    EXPECT_EQ(game["resources"][0]["type"], "raw");
    EXPECT_EQ(game["resources"][1]["kind"], ResourceKindFont);
    EXPECT_EQ(game["resources"][2]["type"], "text");
    EXPECT_EQ(game["records"]["actors"][1], nlohmann::json({{"name", "ghost.1"}}));
    // The stored bytes e9, ab and bb come back as the Unicode characters U+00E9, U+00AB and U+00BB
    // in JSON.
    EXPECT_EQ(game["settings"]["title"], "Caf\u00e9 \u00abtest\u00bb");

    std::vector<uint8_t> repacked = packFolder(scratch / "project", error);
    ASSERT_FALSE(repacked.empty()) << error.text();
    writeBytes(scratch / "again.dat", repacked);
    GameContents before, after;
    ASSERT_TRUE(readGameContents((scratch / "game.dat").string(), before, error)) << error.text();
    ASSERT_TRUE(readGameContents((scratch / "again.dat").string(), after, error)) << error.text();
    // Fields are compared one by one before the whole-byte check, so a mismatch names the entry
    // that differs.
    ASSERT_EQ(after.entries.size(), before.entries.size());
    for (size_t i = 0; i < before.entries.size(); ++i) {
        EXPECT_EQ(after.entries[i].name, before.entries[i].name);
        EXPECT_EQ(after.entries[i].kind, before.entries[i].kind);
        EXPECT_EQ(after.entries[i].payload, before.entries[i].payload);
    }
    ASSERT_EQ(after.actors.size(), 2u);
    EXPECT_EQ(after.actors[0].bytes, before.actors[0].bytes);
    // Event set bytes are kept exactly as stored.
    EXPECT_EQ(after.eventSets[0].bytes, std::vector<uint8_t>({9, 8, 7}));
    ASSERT_EQ(after.files.size(), 2u);
    EXPECT_EQ(after.files[0].name, before.files[0].name);
    EXPECT_EQ(after.files[1].bytes, before.files[1].bytes);
    EXPECT_EQ(after.game.settings.width, 200);
    EXPECT_EQ(repacked, readBytes(scratch / "game.dat"));
}

// The project goes two levels below the scratch folder, so following "..\..\" from it would land
// in the scratch folder itself. Both levels it could reach are checked.
TEST(ForeignContainer, NamesNeverLeadOutsideTheProject) {
    Scratch scratch("escape");
    writeBytes(scratch / "game.dat", foreignContainer());
    ProjectError error;
    ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "inner" / "project", error)) << error.text();
    EXPECT_FALSE(fs::exists(scratch / "evil.txt"));
    EXPECT_FALSE(fs::exists(scratch / "inner" / "evil.txt"));
    nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "inner" / "project" / "game.json"));
    // The stored name is kept unchanged in game.json, while its bytes go to a path that unpacking
    // chose.
    EXPECT_EQ(game["files"][0]["name"], "..\\..\\evil.txt");
    EXPECT_EQ(game["files"][0]["file"], "files/file-1.txt");
    EXPECT_EQ(readBytes(scratch / "inner" / "project" / "files" / "file-1.txt"), std::vector<uint8_t>{'x'});
    EXPECT_FALSE(game["files"][1].contains("file"));
}

// One way of damaging a container: name labels the failure, and apply edits a fresh copy of the
// bytes in place.
struct Damage {
    const char *name;
    void (*apply)(std::vector<uint8_t> &bytes);
    std::string expected;  // after the container's path
};

// Reads four bytes at the given position as a little-endian unsigned value; bytes 10 00 00 00 give
// 16. There is no bounds check, so at + 3 must be inside the vector.
uint32_t u32At(const std::vector<uint8_t> &bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Each case starts from a fresh container and applies one change. Unpack must fail with exactly
// the expected text after the path and must leave no project folder.
TEST(DamagedContainer, FailsWithOneMessageAndWritesNothing) {
    const Damage damages[] = {
        {"no trailer", [](std::vector<uint8_t> &b) { b.erase(b.end() - 3, b.end()); },
         ": a game container (it has no \"TSYX\" trailer)"},
        {"trailer past the end", [](std::vector<uint8_t> &b) { b[b.size() - 9] = 0x7f; },
         ": trailer: positions inside the file"},
        {"archive magic", [](std::vector<uint8_t> &b) { b[0] = 'X'; },
         ": resource archive: an indexed (\"TSYI\") resource archive"},
        {"game file version",
         [](std::vector<uint8_t> &b) {
             // 4 + 6 + 12 = 22, so the game file's start is read from bytes 22 to 25.
             size_t game = u32At(b, 4 + 6 + 12);  // magic, "2.1.5\0", header values, then the game start
             // Overwrites the first byte at that start, which the expected message reports as a
             // corrupt game file.
             b[game] = 30;
         },
         ": game file: a complete game file (it is corrupt or cut short)"},
        {"table past its region",
         [](std::vector<uint8_t> &b) {
             // Reads the table's position from the eight bytes before the end, then overwrites the
             // byte found there.
             size_t table = u32At(b, b.size() - 8);
             b[table] = 200;
         },
         ": embedded file table: entries inside the file"},
    };
    // Every case reuses the folder name "damaged"; Scratch empties it on construction, so a folder
    // left by one case cannot hide a failure in the next.
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        Scratch scratch("damaged");
        std::vector<uint8_t> bytes = foreignContainer();
        damage.apply(bytes);
        writeBytes(scratch / "game.dat", bytes);
        ProjectError error;
        EXPECT_FALSE(unpackFile(scratch / "game.dat", scratch / "project", error));
        EXPECT_EQ(error.text(), (scratch / "game.dat").string() + damage.expected);
        // Checked after the failure, which shows the target was never created.
        EXPECT_FALSE(fs::exists(scratch / "project"));
    }
}

// Frames of an archive older than "2.1.2" carry no pixels: no project could pack such a game again,
// so unpacking refuses it instead of writing a game.json that pack rejects.
TEST(DamagedContainer, AnArchiveWithoutPixelsIsRefused) {
    Scratch scratch("archive-2.1.1");
    // The archive is given the version string "2.1.1" and no entries, with a game file written
    // from an empty description.
    ContainerDescription container{{}, ArchiveWriter(RtString("2.1.1")), writeGameFile(GameFileDescription{}), {}, {}};
    // Set after construction because the names come from the archive member just built.
    container.tableNames = containerNameState(container.archive, game_format::kNewest);
    writeBytes(scratch / "game.dat", writeContainer(container));
    ProjectError error;
    EXPECT_FALSE(unpackFile(scratch / "game.dat", scratch / "project", error));
    EXPECT_EQ(error.text(), (scratch / "game.dat").string() +
                                ": resource archive: version \"2.1.2\" to \"2.1.5\", not \"2.1.1\" (its frames "
                                "carry no pixels)");
    EXPECT_FALSE(fs::exists(scratch / "project"));
}

// The target holds one file, so unpack must refuse before writing anything.
TEST(DamagedContainer, NonEmptyTargetIsRefused) {
    Scratch scratch("target");
    writeBytes(scratch / "game.dat", foreignContainer());
    writeText(scratch / "project" / "keep.txt", "mine");
    ProjectError error;
    EXPECT_FALSE(unpackFile(scratch / "game.dat", scratch / "project", error));
    // Compared against message, not text(), since the failure comes from the folder and not from
    // the container.
    EXPECT_EQ(error.message, (scratch / "project").string() + " exists and is not an empty folder");
    // Only keep.txt remains, which shows nothing was added beside it.
    EXPECT_EQ(readTree(scratch / "project").size(), 1u);
}

}  // namespace
}  // namespace tessary::test
