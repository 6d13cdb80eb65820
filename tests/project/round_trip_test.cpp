// pack -> unpack -> pack gives the same bytes, for the fixture using every feature, at several
// format versions; and unpacking keeps what the project said.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "authoring/sprite_encoder.h"
#include "project/game_contents.h"
#include "project_test_support.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;

class RoundTrip : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RoundTrip, PackUnpackPackIsByteIdentical) {
    uint32_t version = GetParam();
    Scratch scratch("round-trip-" + std::to_string(version));
    ProjectError error;
    std::vector<uint8_t> first = packFolder(fixtureProject("every_feature"), error, version);
    ASSERT_FALSE(first.empty()) << error.text();
    // Packing is deterministic: the same folder gives the same bytes.
    EXPECT_EQ(packFolder(fixtureProject("every_feature"), error, version), first);

    writeBytes(scratch / "game.dat", first);
    ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "project", error)) << error.text();
    std::vector<uint8_t> second = packFolder(scratch / "project", error);
    ASSERT_FALSE(second.empty()) << error.text();
    EXPECT_EQ(second, first);

    // And the unpacked project unpacks to the same folder again.
    writeBytes(scratch / "again.dat", second);
    ASSERT_TRUE(unpackFile(scratch / "again.dat", scratch / "again", error)) << error.text();
    EXPECT_EQ(readTree(scratch / "again"), readTree(scratch / "project"));
}

INSTANTIATE_TEST_SUITE_P(FormatVersions, RoundTrip, ::testing::Values(0u, 14u, 22u, 29u));

nlohmann::json unpackedGameJson(const Scratch &scratch, uint32_t version = 0) {
    ProjectError error;
    std::vector<uint8_t> bytes = packFolder(fixtureProject("every_feature"), error, version);
    EXPECT_FALSE(bytes.empty()) << error.text();
    writeBytes(scratch / "game.dat", bytes);
    EXPECT_TRUE(unpackFile(scratch / "game.dat", scratch / "project", error)) << error.text();
    return nlohmann::json::parse(readBytes(scratch / "project" / "game.json"));
}

// Event sets come back field by field, as the project wrote them, at packed and raw versions.
TEST(Unpack, EventSetsComeBackFieldByField) {
    nlohmann::json fixture = nlohmann::json::parse(readBytes(fixtureProject("every_feature") / "game.json"));
    for (uint32_t version : {29u, 14u}) {
        SCOPED_TRACE(version);
        Scratch scratch("event-sets-" + std::to_string(version));
        nlohmann::json game = unpackedGameJson(scratch, version);
        ASSERT_EQ(game["eventSets"].size(), 2u);
        const nlohmann::json &ball = game["eventSets"][0];
        EXPECT_FALSE(ball.contains("file"));
        EXPECT_EQ(ball.contains("skipWhenOutOfView"), version >= 28);
        EXPECT_EQ(ball["actions"], fixture["eventSets"][0]["actions"]);
        EXPECT_EQ(game["eventSets"][1], nlohmann::json({{"name", "bars"}, {"actions", nlohmann::json::array()}}));
        EXPECT_FALSE(game.contains("records") && game["records"].contains("eventSets"));
    }
}

TEST(Unpack, KeepsWhatTheProjectSaid) {
    Scratch scratch("keeps");
    nlohmann::json game = unpackedGameJson(scratch);
    const auto &settings = game["settings"];
    EXPECT_EQ(settings["width"], 400);
    EXPECT_EQ(settings["height"], 300);
    EXPECT_EQ(settings["background"], "#204080");
    EXPECT_EQ(settings["grid"]["colours"][1], "#ff202020");
    EXPECT_EQ(settings["keyRemaps"][1]["to"], 275);
    EXPECT_EQ(settings["nextDepth"], 12);
    EXPECT_EQ(game["variables"][3]["arraySize"], 10);
    EXPECT_EQ(game["timers"][0]["repeat"], "forever");
    EXPECT_EQ(game["timers"][1]["repeat"], 5);
    EXPECT_EQ(game["regions"][0]["actors"][1], "ball.1");

    // Script files keep their text byte for byte; inline code moves to a file.
    EXPECT_EQ(readBytes(scratch / "project" / "scripts" / "helpers.c"),
              readBytes(fixtureProject("every_feature") / "scripts" / "helpers.c"));
    EXPECT_EQ(game["globalCode"][1]["file"], "scripts/constants.c");

    // Embedded files come back under their names, sounds unpacked.
    EXPECT_EQ(game["files"][0]["name"], "sounds\\beep.wav");
    EXPECT_EQ(game["files"][0]["sound"], true);
    EXPECT_EQ(readBytes(scratch / "project" / "files" / "sounds" / "beep.wav"),
              readBytes(fixtureProject("every_feature") / "files" / "sounds" / "beep.wav"));
    EXPECT_EQ(readBytes(scratch / "project" / "resources" / "table.bin"),
              readBytes(fixtureProject("every_feature") / "resources" / "table.bin"));

    // Images come back as PNG frames with the same pixels and hot spots; a sheet as its cells.
    ASSERT_EQ(game["images"].size(), 4u);
    const auto &spin = game["images"][0]["actions"][0];
    EXPECT_EQ(spin["frames"][1]["hotSpot"], nlohmann::json({8, 8}));
    EXPECT_EQ(spin["frames"][1]["step"], nlohmann::json({2, 0}));
    EXPECT_EQ(spin["frames"][2]["blank"], nlohmann::json({16, 16}));
    RgbaImage original, unpacked;
    ASSERT_TRUE(loadRgbaImage((fixtureProject("every_feature") / "images" / "ball-0.png").string(), original));
    ASSERT_TRUE(loadRgbaImage((scratch / "project" / spin["frames"][0]["file"].get<std::string>()).string(), unpacked));
    EXPECT_EQ(unpacked.rgba, original.rgba);
    EXPECT_EQ(game["images"][1]["actions"][0]["frames"].size(), 5u);
    EXPECT_EQ(game["images"][2]["pixelFormat"], "rgb16");
    EXPECT_EQ(game["images"][3]["pixelFormat"], "rgba32");
    EXPECT_EQ(game["images"][3]["deferred"], true);

    // Fonts come back as a grid and a character list, with what the project said about them.
    ASSERT_EQ(game["fonts"].size(), 2u);
    const auto &hud = game["fonts"][0];
    EXPECT_EQ(hud["cell"], nlohmann::json({3, 6}));  // the widest glyph by the cell height
    EXPECT_EQ(hud["lineHeight"], 7);
    EXPECT_EQ(hud["advances"][0], 4);  // three columns and one of spacing
    const std::vector<uint8_t> list = readBytes(scratch / "project" / hud["characters"].get<std::string>());
    EXPECT_EQ(std::string(list.begin(), list.end()), "0123456789ABCDEFGHILNORSTX:!- \u00e9");
    const auto &mono = game["fonts"][1];
    EXPECT_EQ(mono["id"], 9);
    EXPECT_EQ(mono["keepCut"], true);
    EXPECT_EQ(mono["blankCode"], 45);
    EXPECT_EQ(mono["pixelFormat"], "rgba32");
    EXPECT_EQ(mono["compressPixels"], true);
    EXPECT_EQ(mono["compressed"], true);
    for (const auto &resource : game["resources"]) EXPECT_NE(resource["type"], "raw");
}

// An older format drops what it cannot store, and what is left packs back to the same bytes.
TEST(Unpack, OlderFormatsKeepOnlyWhatTheyStore) {
    Scratch scratch("older");
    nlohmann::json game = unpackedGameJson(scratch, 14);
    EXPECT_EQ(game["format"]["version"], 14);
    EXPECT_TRUE(game["settings"]["keyRemaps"].empty());
    EXPECT_EQ(game["settings"]["background"], "#000000");
    EXPECT_TRUE(game["globalCode"].size() == 2);
    EXPECT_FALSE(game["variables"][1].contains("saveGroup"));
}

}  // namespace
}  // namespace tessary::test
