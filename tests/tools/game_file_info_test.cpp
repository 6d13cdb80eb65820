/*
 * Builds game files in memory with the authoring writers, stores them in a per-test temporary
 * directory and runs tessary-tool's info command on them, checking the JSON it prints under
 * "gameFile". sample() fills every section once, so each test changes only the format version or
 * one section and then checks what the tool shows. The fixture's write() places the bytes on disk
 * and tool() returns the exit status and standard output. The tests cover which sections each
 * version keeps, absolute positions inside a container, the decoding of event sets and stored
 * actors, refusal of a cut file, conversion of names to UTF-8 and which timers count as used.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "authoring/container_writer.h"
#include "authoring/event_set_writer.h"
#include "authoring/game_file_writer.h"
#include "authoring/stored_actor_writer.h"

namespace tessary {
namespace {

// Runs tessary-tool and returns its exit status and standard output.
std::pair<int, std::string> tool(const std::string &arguments) {
    // Standard error is discarded, so out holds only what the tests parse as JSON.
    std::string command = std::string("'") + TESSARY_TOOL + "' " + arguments + " 2>/dev/null";
    std::string out;
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, out};
    char buffer[4096];
    // Reading stops when fread returns 0, at the end of the output or on a read error; whatever
    // was read is returned, and a partial output then fails the JSON parse in the test.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    int raw = pclose(pipe);
    // pclose gives the shell's wait status; a tool ended by a signal maps to -1, which matches
    // neither the 0 the tests assert nor the 1 expected for a damaged file.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

class GameFileInfo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-gameinfo-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside the string's own buffer. Each test gets a fresh
        // directory, so the fixed names passed to write() never meet files from another test, and
        // TearDown removes the directory with everything in it.
        dir_ = mkdtemp(pattern.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string write(const std::string &name, const std::vector<uint8_t> &bytes) {
        std::string path = dir_ + "/" + name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the returned path reaches the tool.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::string dir_;
};

// Every section is filled so that a version which stores a section shows it and an older one
// leaves it out; the tests compare the same description at versions 29, 11 and 6.
GameFileDescription sample(uint32_t version) {
    GameFileDescription g;
    g.formatVersion = version;
    g.scripts = {{RtString("Jump"), {1, 2, 3}}};
    g.actors = {{RtString("Hero.0"), {4}}, {RtString("Hero.1"), {5}}};
    g.actorVariables = {{RtString("mana"), 1}};
    RegionRecord region;
    region.width = 640;
    region.height = 480;
    region.current = true;
    region.memberKeys = {RtString("Hero.0")};
    g.regions = {region};
    g.globalCode = {{RtString("tools"), RtString("int k;")}};
    g.variables = {{RtString("score"), 0, 3, 12, RtString("save")}};
    // The two timers differ only in their fourth value, and the stand-alone test expects the
    // second, "dead", to be reported as not used.
    g.timers = {{RtString("tick"), 100, 0, -10, 2}, {RtString("dead"), 100, 0, 0, 2}};
    g.nextDepth = 4;
    g.settings.width = 320;
    g.settings.backgroundColor = 0xFF102030;
    g.settings.keyRemaps = {{400, 32}};
    g.settings.title = RtString("Info");
    return g;
}

// Version 29 is expected to use the indexed layout, whose indexes list each script and actor by
// name with a position.
TEST_F(GameFileInfo, AStandAloneFileShowsEverySection) {
    auto [status, out] = tool("info '" + write("game.gam", writeGameFile(sample(29))) + "'");
    ASSERT_EQ(status, 0) << out;
    nlohmann::json game = nlohmann::json::parse(out)["gameFile"];
    EXPECT_EQ(game["formatVersion"], 29);
    EXPECT_EQ(game["layout"], "indexed");
    EXPECT_EQ(game["settings"]["width"], 320);
    EXPECT_EQ(game["settings"]["backgroundColor"], 0xFF102030u);
    EXPECT_EQ(game["settings"]["title"], "Info");
    EXPECT_EQ(game["settings"]["keyRemaps"][0], nlohmann::json({400, 32}));
    EXPECT_EQ(game["variables"][0]["name"], "score");
    EXPECT_EQ(game["variables"][0]["saveGroup"], "save");
    EXPECT_EQ(game["timers"].size(), 2u);
    EXPECT_EQ(game["timers"][1]["used"], false);
    EXPECT_EQ(game["globalCode"], nlohmann::json({"tools"}));
    EXPECT_EQ(game["regions"][0]["members"], nlohmann::json({"Hero.0"}));
    EXPECT_EQ(game["actorVariables"][0]["name"], "mana");
    EXPECT_EQ(game["nextDepth"], 4);
    EXPECT_EQ(game["indexes"]["scripts"][0]["name"], "Jump");
    EXPECT_EQ(game["indexes"]["actors"][1]["name"], "Hero.1");
    // The second actor's index entry lies after other data in the file, so its position is above
    // 0.
    EXPECT_GT(game["indexes"]["actors"][1]["position"], 0);
}

// At version 11 the tool omits actorVariables, nextDepth, the colour and key remaps and each
// variable's saveGroup; at version 6 the layout is also sequential rather than indexed.
TEST_F(GameFileInfo, OlderVersionsShowOnlyWhatTheyStore) {
    auto [status, out] = tool("info '" + write("old.gam", writeGameFile(sample(11))) + "'");
    ASSERT_EQ(status, 0);
    nlohmann::json game = nlohmann::json::parse(out)["gameFile"];
    EXPECT_EQ(game["formatVersion"], 11);
    EXPECT_FALSE(game.contains("actorVariables"));
    EXPECT_FALSE(game.contains("nextDepth"));
    EXPECT_FALSE(game["settings"].contains("backgroundColor"));
    EXPECT_FALSE(game["settings"].contains("keyRemaps"));
    // A size of 0 passes whether globalCode is absent or an empty array, because operator[] on a
    // non-const json inserts null, and null has size 0.
    EXPECT_EQ(game["globalCode"].size(), 0u);
    EXPECT_FALSE(game["variables"][0].contains("saveGroup"));

    auto [seqStatus, seqOut] = tool("info '" + write("seq.gam", writeGameFile(sample(6))) + "'");
    ASSERT_EQ(seqStatus, 0);
    nlohmann::json sequential = nlohmann::json::parse(seqOut)["gameFile"];
    EXPECT_EQ(sequential["formatVersion"], 6);
    EXPECT_EQ(sequential["layout"], "sequential");
}

// A 100-byte program image sits before the game file, so positions counted from the container's
// start exceed the game file's own offsets; the index check relies on this.
TEST_F(GameFileInfo, AContainersGameFileIsDescribedWithAbsolutePositions) {
    ContainerDescription container;
    container.programImage = std::vector<uint8_t>(100, 'P');
    container.gameFile = writeGameFile(sample(29));
    container.tableNames = containerNameState(container.archive, 29);
    ContainerLayout layout;
    std::string path = write("game.dat", writeContainer(container, &layout));
    auto [status, out] = tool("info '" + path + "'");
    ASSERT_EQ(status, 0);
    nlohmann::json game = nlohmann::json::parse(out)["gameFile"];
    EXPECT_EQ(game["position"], layout.gameFilePosition);
    EXPECT_EQ(game["settings"]["title"], "Info");
    EXPECT_GT(game["indexes"]["scripts"][0]["position"], layout.gameFilePosition);
}

ActionRecord action(EventKind event, ActionKind kind) {
    ActionRecord a;
    a.setKind(kind);
    a.setEventKind(event);
    return a;
}

// EXPECT_TRUE records a failed write but still returns what was written, so the test goes on and
// fails later on the decoded sets.
std::vector<uint8_t> eventSetBytes(const EventSetDescription &set, uint32_t version) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(writeEventSetRecord(set, version, out));
    return out;
}

// Actions are listed under their event in the order each event first appears: space and music are
// both Key Down on SDLK_SPACE (32), so they share one entry even though hit lies between them.
// Rock has no actions and shows an empty list; "Lost" holds three bytes that do not decode and is
// expected to carry an error while the other sets still decode.
TEST_F(GameFileInfo, EventSetsAreListedByEventAndAction) {
    EventSetDescription ship;
    ship.name = RtString("Ship");
    ship.skipWhenOutOfView = 1;
    ActionRecord space = action(EventKind::keyDown, ActionKind::changeAnimation);
    space.setI32(action_field::keyCode, SDLK_SPACE);
    ActionRecord music = action(EventKind::keyDown, ActionKind::playSound);
    music.setI32(action_field::keyCode, SDLK_SPACE);
    music.setU8(action_field::byteParameter, 1);
    ActionRecord hit = action(EventKind::collision, ActionKind::destroyActor);
    hit.setText(action_field::collisionName, RtString("Rock"));
    hit.setU8(action_field::collisionSide, 1);
    ActionRecord tick = action(EventKind::timer, ActionKind::createTimer);
    tick.setText(action_field::eventName, RtString("tick"));
    ActionRecord click = action(EventKind::mouseDown, ActionKind::eventEnable);
    click.setU8(action_field::mouseButton, 1);
    ActionRecord odd = action(EventKind::draw, ActionKind::noOp30);
    // The expected "event 13" shows that the tool reports the value written to the eventKind
    // field, not the draw event given to action(); numbers without a name appear as "event N" and
    // "kind N".
    odd.setI32(action_field::eventKind, 13);
    ship.actions = {space, hit, music, tick, click, action(EventKind::create, ActionKind::noOp18), odd};
    EventSetDescription rock;
    rock.name = RtString("Rock");

    for (uint32_t version : {16u, 29u}) {
        SCOPED_TRACE(version);
        GameFileDescription g = sample(version);
        g.eventSets = {{ship.name, eventSetBytes(ship, version)},
                       {rock.name, eventSetBytes(rock, version)},
                       {RtString("Lost"), {1, 2, 3}}};
        auto [status, out] = tool("info '" + write("sets.gam", writeGameFile(g)) + "'");
        ASSERT_EQ(status, 0) << out;
        nlohmann::json sets = nlohmann::json::parse(out)["gameFile"]["eventSets"];
        ASSERT_EQ(sets.size(), 3u);
        EXPECT_EQ(sets[0]["name"], "Ship");
        // skipWhenOutOfView is stored only from version 28, so at version 16 the set reads back 0.
        EXPECT_EQ(sets[0]["skipWhenOutOfView"], version >= 28 ? 1 : 0);
        nlohmann::json expected = nlohmann::json::parse(R"json([
            {"event": "Key Down (32)", "actions": ["Change Animation", "Play Music"]},
            {"event": "Collision (Top Side of Rock)", "actions": ["Destroy Actor"]},
            {"event": "Timer (tick)", "actions": ["Create Timer"]},
            {"event": "Mouse Button Down (Left)", "actions": ["Event Disable"]},
            {"event": "Create Actor", "actions": ["kind 18"]},
            {"event": "event 13", "actions": ["kind 30"]}])json");
        EXPECT_EQ(sets[0]["events"], expected);
        EXPECT_EQ(sets[1]["events"], nlohmann::json::array());
        EXPECT_TRUE(sets[2].contains("error"));
    }

    // Inside a container the index positions are absolute; the sets read the same.
    ContainerDescription container;
    container.programImage = std::vector<uint8_t>(100, 'P');
    container.tableNames = containerNameState(container.archive, 20);
    GameFileDescription g = sample(20);
    // Names in a container follow the archive's format as well.
    g.archiveFormatIndex = container.tableNames.archiveFormatIndex;
    // The game file and the event set record both take the archive's name format, so that names
    // inside the container read the same as in a stand-alone file.
    ship.archiveFormatIndex = container.tableNames.archiveFormatIndex;
    g.eventSets = {{ship.name, eventSetBytes(ship, 20)}};
    container.gameFile = writeGameFile(g);
    auto [status, out] = tool("info '" + write("sets.dat", writeContainer(container)) + "'");
    ASSERT_EQ(status, 0) << out;
    nlohmann::json sets = nlohmann::json::parse(out)["gameFile"]["eventSets"];
    ASSERT_EQ(sets.size(), 1u) << out;
    // The same six groups as in the stand-alone case, with Change Animation and Play Music again
    // merged under one key event.
    EXPECT_EQ(sets[0]["events"].size(), 6u);
    EXPECT_EQ(sets[0]["events"][0]["actions"], nlohmann::json({"Change Animation", "Play Music"}));
}

// The listing gives the record's own name ("Hero"), not its index key "Hero.1". cloneIndex is
// stored from version 7, and kind 5 with its width from version 14, so at version 9 Zone reads as
// "animated" with no width. "Broken.0" holds two bytes and shows an error while the other actors
// still decode.
TEST_F(GameFileInfo, ActorsAreListedWithKindPositionParentAnimationsAndPaths) {
    StoredActorRecord hero;
    hero.name = RtString("Hero");
    hero.parentName = RtString("Ship");
    hero.originX = -5;
    hero.originY = 7;
    StoredAnimation walk;
    walk.name = RtString("walk");
    walk.imageFile = RtString("walk.png");
    walk.frameRate = 12;
    StoredAnimation blink;
    blink.isSequence = true;
    blink.name = RtString("blink");
    blink.imageFile = RtString("walk");
    blink.frames = {2, 0};
    hero.animations = {walk, blink};
    hero.initialAnimation = RtString("walk");
    hero.pathXName = RtString("loop");
    hero.cloneIndex = 1;
    StoredActorRecord zone;
    zone.name = RtString("Zone");
    zone.kind = 5;
    zone.width = 30;
    zone.height = 40;
    for (uint32_t version : {9u, 29u}) {
        SCOPED_TRACE(version);
        GameFileDescription g = sample(version);
        g.actors = {{RtString("Hero.1"), writeStoredActorRecord(hero, version)},
                    {RtString("Zone.0"), writeStoredActorRecord(zone, version)},
                    {RtString("Broken.0"), {1, 2}}};
        auto [status, out] = tool("info '" + write("actors.gam", writeGameFile(g)) + "'");
        ASSERT_EQ(status, 0) << out;
        nlohmann::json actors = nlohmann::json::parse(out)["gameFile"]["actors"];
        ASSERT_EQ(actors.size(), 3u);
        EXPECT_EQ(actors[0]["name"], "Hero");
        EXPECT_EQ(actors[0]["kind"], "animated");
        EXPECT_EQ(actors[0]["x"], -5);
        EXPECT_EQ(actors[0]["parent"], "Ship");
        EXPECT_EQ(actors[0]["cloneIndex"], version >= 7 ? 1 : 0);
        EXPECT_EQ(actors[0]["animations"][0]["image"], "walk.png");
        EXPECT_EQ(actors[0]["animations"][1]["sequenceOf"], "walk");
        EXPECT_EQ(actors[0]["path"]["x"], "loop");
        EXPECT_EQ(actors[1]["kind"], version >= 14 ? "filledRegion" : "animated");
        EXPECT_EQ(actors[1].contains("width"), version >= 14);
        EXPECT_TRUE(actors[2].contains("error"));
    }
}

TEST_F(GameFileInfo, ADamagedGameFileIsRefused) {
    std::vector<uint8_t> bytes = writeGameFile(sample(29));
    // Keeping one third of the bytes cuts into the sections the indexes point at; the tool must
    // then exit with status 1, not print a partial description.
    bytes.resize(bytes.size() / 3);
    EXPECT_EQ(tool("info '" + write("cut.gam", bytes) + "'").first, 1);
}

TEST_F(GameFileInfo, NamesInTheWindowsCodePageOrUtf16BecomeUtf8) {
    // Real games store names in Windows-1252; the tool once aborted on the first byte that is not UTF-8.
    GameFileDescription g = sample(29);
    g.settings.title = RtString("Caf\xE9 \x80 \x81");
    const uint16_t smile[] = {'h', 0x263A, 0xD800, 'i', 0};
    // The count 4 leaves out the trailing 0; the high surrogate 0xD800 is followed by 'i' rather
    // than a low surrogate, so it stands alone.
    g.actors = {{RtString::fromWide(smile, 4), {4}}};
    g.variables[0].name = RtString("na\xEFve");
    auto [status, out] = tool("info '" + write("names.gam", writeGameFile(g)) + "'");
    ASSERT_EQ(status, 0) << out;
    nlohmann::json game = nlohmann::json::parse(out)["gameFile"];
    // An unassigned code-page byte and a lone surrogate become U+FFFD.
    EXPECT_EQ(game["settings"]["title"], "Caf\u00E9 \u20AC \uFFFD");
    EXPECT_EQ(game["variables"][0]["name"], "na\u00EFve");
    EXPECT_EQ(game["indexes"]["actors"][0]["name"], "h\u263A\uFFFDi");
}

// A timer claims its name only if it is usable: the first "tick" has interval 0 and does not
// count, so the second "tick" is the one used, the third is not, and "tock" has a name of its own.
TEST_F(GameFileInfo, OnlyTheFirstUsableTimerOfANameIsShownAsUsed) {
    GameFileDescription g = sample(29);
    g.timers = {{RtString("tick"), 0, 0, -10, 2},
                {RtString("tick"), 100, 0, -10, 2},
                {RtString("tick"), 50, 0, -10, 2},
                {RtString("tock"), 100, 0, -10, 2}};
    auto [status, out] = tool("info '" + write("timers.gam", writeGameFile(g)) + "'");
    ASSERT_EQ(status, 0);
    nlohmann::json timers = nlohmann::json::parse(out)["gameFile"]["timers"];
    ASSERT_EQ(timers.size(), 4u);
    EXPECT_EQ(timers[0]["used"], false);  // not usable: its interval is 0
    EXPECT_EQ(timers[1]["used"], true);
    EXPECT_EQ(timers[2]["used"], false);  // the loader keeps only the first of the name
    EXPECT_EQ(timers[3]["used"], true);
}

}  // namespace
}  // namespace tessary
