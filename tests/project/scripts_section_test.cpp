// Script actions in project folders: they pack field by field, come back the same way, name their
// file and line when they do not compile, and records the format cannot write back stay as bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "authoring/script_record_writer.h"
#include "project/game_contents.h"
#include "project/scripts_section.h"
#include "project_test_support.h"

namespace tessary::test {
namespace {

// Two actors, a global code item and a script that share the name "jump", and scripts with and
// without a function name and a stored actor list.
void writeScriptsProject(const Scratch &scratch) {
    // The globalCode item and the first script share the name "jump" but live in different files.
    // steer gives a function name and inline text. near stores its own actor list, and that list
    // names ghost, which exists only as a raw actor record.
    writeText(scratch / "in/game.json", R"({
      "variables": [{"name": "speed", "type": "real"}],
      "globalCode": [{"name": "jump", "file": "scripts/jump.c"}],
      "actors": [{"name": "ship"}, {"name": "rock", "clone": 2}],
      "records": {"actors": [{"name": "ghost.0"}]},
      "scripts": [
        {"name": "jump", "file": "scripts/jump-action.c"},
        {"name": "steer", "text": "x = ship.x + speed;", "function": "exsteer"},
        {"name": "near", "text": "collide.x > ship.x;", "actors": ["rock", "ghost"]}
      ]
    })");
    // Defines lift(), which the jump script below calls.
    writeText(scratch / "in/scripts/jump.c", "double lift(void) { return 2.5; }\n");
    // It mentions rock but neither ship nor ghost, so the actor list the packer derives for jump
    // holds rock alone.
    writeText(scratch / "in/scripts/jump-action.c",
              "// Up, faster near a rock.\nyvelocity = -lift();\nif (rock.y > y) yvelocity = yvelocity * 2;\n");
}

// Reads the container back through the library and keys each script record's described content by
// record name. A record that describedScript cannot describe fails the test and is left out of the
// map, so the size check below catches it.
std::map<std::string, ScriptRecordContent> storedScripts(const std::filesystem::path &game) {
    GameContents contents;
    ProjectError error;
    EXPECT_TRUE(readGameContents(game.string(), contents, error)) << error.text();
    std::map<std::string, ScriptRecordContent> out;
    for (const StoredRecord &record : contents.scripts) {
        std::optional<ScriptRecordContent> script = describedScript(record, contents);
        EXPECT_TRUE(script) << record.name.str();
        if (script) out[record.name.str()] = *script;
    }
    return out;
}

// Covers three format versions. Each one packs, checks the stored fields, unpacks, compares the
// JSON and the files, and packs again to the same bytes.
TEST(ScriptsSection, PackStoresEachFieldAndUnpackGivesThemBack) {
    for (uint32_t version : {29u, 26u, 14u}) {
        SCOPED_TRACE(version);
        Scratch scratch("scripts-round-trip-" + std::to_string(version));
        writeScriptsProject(scratch);
        ProjectError error;
        std::vector<uint8_t> first = packFolder(scratch / "in", error, version);
        ASSERT_FALSE(first.empty()) << error.text();
        writeBytes(scratch / "game.dat", first);

        // Without a stored list the record holds the actors the text names, as the player would find them.
        std::map<std::string, ScriptRecordContent> stored = storedScripts(scratch / "game.dat");
        ASSERT_EQ(stored.size(), 3u);
        // jump has no "function" field, so its stored function name is empty.
        EXPECT_EQ(stored["jump"].functionName, "");
        // The file's last line break is not part of the script, so a one-line condition stays one.
        EXPECT_EQ(stored["jump"].source,
                  "// Up, faster near a rock.\nyvelocity = -lift();\nif (rock.y > y) yvelocity = yvelocity * 2;");
        // ship and speed are absent from jump's text, so only rock is found.
        EXPECT_EQ(stored["jump"].referencedActors, (std::vector<std::string>{"rock"}));
        EXPECT_EQ(stored["steer"].functionName, "exsteer");
        // speed is a variable, not an actor, so only ship is listed.
        EXPECT_EQ(stored["steer"].referencedActors, (std::vector<std::string>{"ship"}));
        // A stored list is kept as written, in order, even when it names ghost, which is only a
        // record.
        EXPECT_EQ(stored["near"].referencedActors, (std::vector<std::string>{"rock", "ghost"}));

        ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "out", error)) << error.text();
        nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "out/game.json"));
        // Every script was described, so none falls back to a raw record.
        EXPECT_FALSE(game.contains("records") && game["records"].contains("scripts"));
        EXPECT_EQ(game["globalCode"][0]["file"], "scripts/jump.c");
        // The inline scripts come out as files named after the script (steer.c, near.c), while
        // jump keeps the file it came from.
        EXPECT_EQ(game["scripts"], nlohmann::json::parse(R"([
          {"name": "jump", "file": "scripts/jump-action.c"},
          {"name": "steer", "function": "exsteer", "file": "scripts/steer.c"},
          {"name": "near", "file": "scripts/near.c", "actors": ["rock", "ghost"]}
        ])"));
        EXPECT_EQ(readBytes(scratch / "out/scripts/jump-action.c"), readBytes(scratch / "in/scripts/jump-action.c"));
        EXPECT_EQ(readBytes(scratch / "out/scripts/jump.c"), readBytes(scratch / "in/scripts/jump.c"));
        std::vector<uint8_t> steer = readBytes(scratch / "out/scripts/steer.c");
        // Unpacking adds the line break that packing dropped, which keeps the round trip exact.
        EXPECT_EQ(std::string(steer.begin(), steer.end()), "x = ship.x + speed;\n");

        // No version is passed here, yet the bytes must equal the first pack at 26 and 14 as well,
        // so the unpacked folder has to carry its format version.
        std::vector<uint8_t> second = packFolder(scratch / "out", error);
        ASSERT_FALSE(second.empty()) << error.text();
        EXPECT_EQ(second, first);
    }
}

// A record with a byte the script layout does not account for is not what the writer would store:
// it travels as bytes, beside a script that is described.
TEST(ScriptsSection, ARecordTheWriterWouldNotGiveBackStaysAsBytes) {
    Scratch scratch("scripts-odd-record");
    writeText(scratch / "in/game.json", R"({
      "scripts": [{"name": "plain", "text": "x = 1;"}],
      "records": {"scripts": [{"name": "odd", "file": "records/odd.bin"}]}
    })");
    // The record is built by the same writer the packer uses, at version 29, with the names of a
    // build set to that version.
    GameBuild packing;
    packing.game.formatVersion = 29;
    std::vector<uint8_t> odd = scriptRecordBytes({"exodd", "y = 2;", {}}, 29, packing.containerNames());
    // One trailing byte makes the record differ from anything the writer produces.
    odd.push_back(7);
    writeBytes(scratch / "in/records/odd.bin", odd);
    ProjectError error;
    std::vector<uint8_t> first = packFolder(scratch / "in", error);
    ASSERT_FALSE(first.empty()) << error.text();
    writeBytes(scratch / "game.dat", first);
    ASSERT_TRUE(unpackFile(scratch / "game.dat", scratch / "out", error)) << error.text();
    nlohmann::json game = nlohmann::json::parse(readBytes(scratch / "out/game.json"));
    ASSERT_EQ(game["scripts"].size(), 1u);
    EXPECT_EQ(game["scripts"][0]["name"], "plain");
    ASSERT_EQ(game["records"]["scripts"].size(), 1u);
    EXPECT_EQ(game["records"]["scripts"][0]["name"], "odd");
    // The raw record is written back byte for byte, including the extra byte.
    EXPECT_EQ(readBytes(scratch / "out" / game["records"]["scripts"][0]["file"].get<std::string>()), odd);
}

// A script from a file reports its path and line. Inline text reports game.json, a JSON pointer to
// the text, and the line within that text. A warning fails the pack just as an error does.
TEST(ScriptsSection, AScriptThatDoesNotCompileNamesItsFileAndLine) {
    struct Case {
        const char *script;  // the entry of "scripts"
        const char *source;  // scripts/s.c
        const char *message;
    } cases[] = {
        {R"({"name": "s", "file": "scripts/s.c"})", "x = 1;\ny = nothing;\n",
         "scripts/s.c:2: Undeclared identifier nothing"},
        {R"({"name": "s", "file": "scripts/s.c"})", "// Warned about.\nif (collide) x = 1;",
         "scripts/s.c:2: warning: Possible non relational operation (the script would never run)"},
        {R"({"name": "s", "text": "x = 1;\n\nx = y +;"})", "", "game.json: /scripts/0/text: line 3: Syntax error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Scratch scratch("scripts-bad");
        // Splices the case's entry into a one-script game.json.
        writeText(scratch / "game.json", std::string(R"({"scripts": [)") + c.script + "]}");
        // Written even when the case uses inline text and the file goes unread.
        writeText(scratch / "scripts/s.c", c.source);
        ProjectError error;
        // A failed pack gives empty bytes and fills error.
        EXPECT_TRUE(packFolder(scratch.path(), error).empty());
        EXPECT_EQ(error.text(), c.message);
    }
}

// The pointer in error.where names the second holder of the name. A raw record named like a
// described script clashes too.
TEST(ScriptsSection, ANameTakenTwiceFailsThePack) {
    struct Case {
        const char *json;
        const char *message;
    } cases[] = {
        {R"({"scripts": [{"name": "a", "text": "x = 1;"}, {"name": "a", "text": "x = 2;"}]})", "/scripts/1/name"},
        {R"({"scripts": [{"name": "a", "text": "x = 1;"}], "records": {"scripts": [{"name": "a"}]}})",
         "/records/scripts/0/name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        Scratch scratch("scripts-twice");
        writeText(scratch / "game.json", c.json);
        ProjectError error;
        EXPECT_TRUE(packFolder(scratch.path(), error).empty());
        EXPECT_EQ(error.where, c.message);
    }
}

}  // namespace
}  // namespace tessary::test
