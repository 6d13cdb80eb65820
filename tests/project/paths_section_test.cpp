// Motion paths in project folders: each field lands in its place in the record, comes back by name,
// and records the writer would not give back the same stay as bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "authoring/path_record_writer.h"
#include "project/game_contents.h"
#include "project/paths_section.h"
#include "project_test_support.h"

namespace tessary::test {
namespace {

// Packs a project and reads it back with the player's reader. A version of 0 keeps the default
// format. EXPECT is used instead of ASSERT because gtest's ASSERT macros can only be used in
// functions returning void.
GameContents packedContents(const Scratch &scratch, const std::filesystem::path &project, uint32_t version = 0) {
    ProjectError error;
    std::vector<uint8_t> bytes = packFolder(project, error, version);
    EXPECT_FALSE(bytes.empty()) << error.text();
    writeBytes(scratch / "game.dat", bytes);
    GameContents contents;
    EXPECT_TRUE(readGameContents((scratch / "game.dat").string(), contents, error)) << error.text();
    return contents;
}

// The player's own reader finds each field of game.json where it belongs, whatever the names' layout.
TEST(PathsSection, EachFieldIsStoredWhereThePlayerReadsIt) {
    // Each version is packed into its own scratch folder and read back separately.
    for (uint32_t version : {29u, 26u, 14u}) {
        SCOPED_TRACE(version);
        Scratch scratch("paths-fields-" + std::to_string(version));
        GameContents contents = packedContents(scratch, fixtureProject("every_feature"), version);
        ASSERT_EQ(contents.paths.size(), 2u);
        std::unique_ptr<MotionPath> loop = describedPath(contents.paths[0], contents);
        std::unique_ptr<MotionPath> still = describedPath(contents.paths[1], contents);
        // Both paths must be readable before any field is checked.
        ASSERT_TRUE(loop && still);
        EXPECT_EQ(loop->name().str(), "loop");
        EXPECT_EQ(loop->frameCount(), 64);
        EXPECT_EQ(loop->dimension(), 2);
        ASSERT_EQ(loop->keys().size(), 3u);
        const PathKey &first = loop->keys()[0], &middle = loop->keys()[1], &last = loop->keys()[2];
        // Doubles are compared exactly, so each value must pass through the stored record without
        // rounding.
        EXPECT_EQ(first.tension, -0.25);
        EXPECT_EQ(first.continuity, 0.5);
        EXPECT_EQ(first.bias, 1.0e-3);
        EXPECT_EQ(middle.frame, 30);
        EXPECT_EQ(middle.x, 120.75);
        EXPECT_EQ(middle.y, -40);
        EXPECT_EQ(middle.linear, 3);
        EXPECT_EQ(middle.reserved, 7u);
        EXPECT_EQ(last.frame, 59);
        EXPECT_EQ(last.y, 0.1);
        EXPECT_EQ(last.linear, 1);
        const PathStoredSettings &settings = loop->storedSettings();
        EXPECT_EQ(settings.raw[0], 0);
        EXPECT_EQ(settings.raw[15], 15);
        EXPECT_EQ(settings.first, 1);
        EXPECT_EQ(settings.second, 2);
        EXPECT_EQ(settings.third, -3);
        EXPECT_EQ(settings.fifth, 5);
        // Left out: the walk ends on the last key, and nothing is kept for the editor.
        EXPECT_EQ(still->frameCount(), 1);
        EXPECT_EQ(still->dimension(), 3);
        EXPECT_EQ(still->storedSettings().third, 0);
    }
}

// Packs the fixture and unpacks it again. Every path must come back as the fixture wrote it, and
// no records section may appear, since each path was given back by name.
TEST(PathsSection, UnpackGivesTheProjectsPathsBack) {
    Scratch scratch("paths-unpack");
    ProjectError error;
    std::vector<uint8_t> bytes = packFolder(fixtureProject("every_feature"), error);
    ASSERT_FALSE(bytes.empty()) << error.text();
    writeBytes(scratch / "game.dat", bytes);
    ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "project", error)) << error.text();
    nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "project/game.json"));
    nlohmann::json fixture = nlohmann::json::parse(readBytes(fixtureProject("every_feature") / "game.json"));
    EXPECT_EQ(game["paths"], fixture["paths"]);
    EXPECT_FALSE(game.contains("records"));
}

// Records that game.json could not give back byte for byte: each stays as it was stored.
TEST(PathsSection, ARecordTheWriterWouldNotGiveBackStaysAsBytes) {
    // The names state comes from a build set to format 29. The records below are written with it,
    // as a packed game of that format would store them.
    GameBuild packing;
    packing.game.formatVersion = 29;
    StoredStringState names = packing.containerNames();
    // b differs from a in its leading fields, so swapping them breaks frame order.
    PathKey a{0, 0, 0, 0, 0, 0, 0, 0}, b{10, 5, 0, 0, 0, 1, 8, 0};
    // A valid record followed by one extra zero byte.
    std::vector<uint8_t> trailing = writePathRecord(MotionPath(RtString("p"), 9, {a, b}), names);
    trailing.push_back(0);
    PathKey notANumber = b;
    notANumber.y = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *why;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a byte after the record", trailing},
        {"stored under another name", writePathRecord(MotionPath(RtString("other"), 9, {a, b}), names)},
        {"keys out of frame order", writePathRecord(MotionPath(RtString("p"), 9, {b, a}), names)},
        {"a number JSON cannot hold", writePathRecord(MotionPath(RtString("p"), 9, {a, notANumber}), names)},
    };
    // Each case packs a project with one plain path and one odd record, then unpacks it. The plain
    // path must come back by name and the odd record as identical bytes, and repacking must
    // reproduce the first container.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Scratch scratch("paths-odd");
        writeText(scratch / "in/game.json", R"({
          "paths": [{"name": "plain", "keys": [{"frame": 0, "x": 1, "y": 2}]}],
          "records": {"paths": [{"name": "p", "file": "records/p.bin"}]}
        })");
        writeBytes(scratch / "in/records/p.bin", c.bytes);
        ProjectError error;
        std::vector<uint8_t> first = packFolder(scratch / "in", error);
        ASSERT_FALSE(first.empty()) << error.text();
        writeBytes(scratch / "game.dat", first);
        ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "out", error)) << error.text();
        nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "out/game.json"));
        ASSERT_EQ(game["paths"].size(), 1u);
        EXPECT_EQ(game["paths"][0]["name"], "plain");
        ASSERT_EQ(game["records"]["paths"].size(), 1u);
        EXPECT_EQ(readBytes(scratch / "out" / game["records"]["paths"][0]["file"].get<std::string>()), c.bytes);
        // Repacking the unpacked folder must give exactly the same container bytes.
        EXPECT_EQ(packFolder(scratch / "out", error), first);
    }
}

// Each case must fail the pack and report where as a JSON pointer to the offending value. The
// cases are frames going backwards, a repeated name, a record repeating a path's name, and a frame
// of 70000.
TEST(PathsSection, BadPathsFailThePackAtTheirPlace) {
    struct Case {
        const char *json;
        const char *where;
    } cases[] = {
        {R"({"paths": [{"name": "p", "keys": [{"frame": 5}, {"frame": 4}]}]})", "/paths/0/keys/1/frame"},
        {R"({"paths": [{"name": "p", "keys": []}, {"name": "p", "keys": []}]})", "/paths/1/name"},
        {R"({"paths": [{"name": "p", "keys": []}], "records": {"paths": [{"name": "p"}]}})", "/records/paths/0/name"},
        {R"({"paths": [{"name": "p", "keys": [{"frame": 70000}]}]})", "/paths/0/keys/0/frame"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        Scratch scratch("paths-bad");
        writeText(scratch / "game.json", c.json);
        ProjectError error;
        // An empty result is how packFolder signals failure.
        EXPECT_TRUE(packFolder(scratch.path(), error).empty());
        EXPECT_EQ(error.where, c.where);
    }
}

}  // namespace
}  // namespace tessary::test
