// Actors in project folders: every field comes back from a packed game, versions drop what they do
// not store, and records the format cannot write back the same stay as bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "authoring/sprite_encoder.h"
#include "authoring/stored_actor_writer.h"
#include "project_test_support.h"

namespace tessary::test {
namespace {

nlohmann::json unpackedActors(const Scratch &scratch, uint32_t version) {
    ProjectError error;
    std::vector<uint8_t> bytes = packFolder(fixtureProject("every_feature"), error, version);
    EXPECT_FALSE(bytes.empty()) << error.text();
    writeBytes(scratch / "game.dat", bytes);
    EXPECT_TRUE(unpackFile(scratch / "game.dat", scratch / "project", error)) << error.text();
    nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "project" / "game.json"));
    EXPECT_FALSE(game.contains("records")) << "every actor is described";
    return game["actors"];
}

TEST(ActorsSection, EveryFieldComesBack) {
    Scratch scratch("actors-every-field");
    nlohmann::json actors = unpackedActors(scratch, 29);
    nlohmann::json fixture = nlohmann::json::parse(readBytes(fixtureProject("every_feature") / "game.json"))["actors"];
    ASSERT_EQ(actors.size(), fixture.size());
    // Flags come back as the bytes they are stored as; the canvas picture under its own name.
    for (const char *flag : {"collision", "animateForward", "createAtStartup"}) fixture[1][flag] = 0;
    EXPECT_EQ(actors[1], fixture[1]);
    EXPECT_EQ(actors[0], fixture[0]);
    EXPECT_EQ(actors[3], fixture[3]);
    EXPECT_EQ(actors[2]["canvas"]["flags"], 1);
    RgbaImage original, unpacked;
    ASSERT_TRUE(loadRgbaImage((fixtureProject("every_feature") / "canvases/board.png").string(), original));
    ASSERT_TRUE(
        loadRgbaImage((scratch / "project" / actors[2]["canvas"]["file"].get<std::string>()).string(), unpacked));
    EXPECT_EQ(unpacked.rgba, original.rgba) << "every alpha value survives, 0 and 1 included";
}

TEST(ActorsSection, OlderVersionsDropWhatTheyDoNotStore) {
    Scratch scratch("actors-older");
    nlohmann::json actors = unpackedActors(scratch, 14);
    const nlohmann::json &ball = actors[1];
    EXPECT_FALSE(ball.contains("editorByte"));
    EXPECT_EQ(ball["tileMode"], 2);
    EXPECT_EQ(ball["animations"][1]["frames"], nlohmann::json({2, 0, 1}));
    EXPECT_EQ(actors[2]["kind"], "canvas");
    EXPECT_FALSE(actors[2].contains("canvas")) << "canvas pixels are stored from version 22";
}

TEST(ActorsSection, ARecordThatCannotBeWrittenBackStaysAsBytes) {
    Scratch scratch("actors-foreign");
    writeText(scratch / "in" / "game.json", R"({
      "actors": [{"name": "ok", "x": 3}],
      "records": {"actors": [{"name": "odd.0", "file": "records/odd.bin"}]}
    })");
    // An editor byte of 2 reads as 1: describing the record would change the game, so its bytes
    // travel as they are.
    StoredActorRecord odd;
    odd.name = RtString("odd");
    odd.editorByte = 2;
    writeBytes(scratch / "in" / "records" / "odd.bin", writeStoredActorRecord(odd, 29));
    ProjectError error;
    std::vector<uint8_t> bytes = packFolder(scratch / "in", error);
    ASSERT_FALSE(bytes.empty()) << error.text();
    writeBytes(scratch / "game.dat", bytes);
    ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "out", error)) << error.text();
    nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "out" / "game.json"));
    ASSERT_EQ(game["actors"].size(), 1u);
    EXPECT_EQ(game["actors"][0]["x"], 3);
    ASSERT_EQ(game["records"]["actors"].size(), 1u);
    EXPECT_EQ(game["records"]["actors"][0]["name"], "odd.0");
    EXPECT_EQ(packFolder(scratch / "out", error), bytes);
}

}  // namespace
}  // namespace tessary::test
