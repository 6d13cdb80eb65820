/*
 * Tests how GameRuntime loads game data over the fake systems of RuntimeFixture. It covers what a
 * good file puts into the runtime, the order in which actor names, variables and global code reach
 * the script side, which files are refused and which leave an empty game, and how findActor reads,
 * starts, hides or copies actors from the actor index. Test files come from writeGameFile over a
 * GameFileDescription, and the fakes' shared log shows the calls in order. Later groups load files
 * from a temporary working folder and cover the older sequential layout, whose records the fakes
 * read as 32-bit tags.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>

#include "authoring/game_file_writer.h"
#include "authoring/stored_string_writer.h"
#include "runtime_fixture.h"

namespace tessary {
namespace {

using testing::RuntimeFixture;
namespace gf = game_format;

// A stored actor as the fake actor system reads it: clone index, then the name.
std::vector<uint8_t> actorRecord(uint32_t version, const char *name, uint32_t clone) {
    StoredStringState state;
    state.gameFormatVersion = int(version);
    // From kScrambledNames onward the stored name is written scrambled, so the record matches what
    // the loader expects at that version.
    state.scrambled = version >= gf::kScrambledNames;
    MemoryWriteStream out;
    writeU32(out.rw(), clone);
    writeStoredStringFor(out.rw(), RtString(name), state);
    return out.take();
}

GameFileDescription game(uint32_t version = 29) {
    GameFileDescription g;
    g.formatVersion = version;
    // Ship.3 comes before Ship.0 in the index, so a lookup of the bare name must pick clone 0 by
    // name, not by order.
    g.actors = {{RtString("Ship.3"), actorRecord(version, "Ship", 3)},
                {RtString("Ship.0"), actorRecord(version, "Ship", 0)},
                {RtString("Rock.0"), actorRecord(version, "Rock", 0)}};
    g.variables = {{RtString("score"), 0, 0, 4, RtString()},
                   {RtString("angle"), 1, 0, 8, RtString()},
                   {RtString("x"), 1, 0, 8, RtString()},
                   {RtString("lives"), 0, 0, 4, RtString()}};
    g.globalCode = {{RtString("helpers"), RtString("int k;")}};
    // never is dropped as a timer that never runs, and the second always loses to the first of
    // that name, which leaves two timers.
    g.timers = {{RtString("never"), 100, 0, 0, 2},
                {RtString("always"), 100, 0, -10, 2},
                {RtString("always"), 900, 0, 3, 2},
                {RtString("thrice"), 50, 0, 3, 2}};
    // nextDepth 12 appears only for versions that store it, 21 and later, as the version loop
    // checks.
    g.nextDepth = 12;
    g.settings.width = 320;
    g.settings.height = 240;
    g.settings.title = RtString("Loaded");
    return g;
}

class GameLoading : public RuntimeFixture {
protected:
    // The runtime keeps the stream, so the bytes live as long as the test.
    LoadResult load(const std::vector<uint8_t> &file, uint32_t base = 0) {
        // base filler bytes of 0xAB come first, so the game data starts at offset base, as it
        // would inside a larger file.
        buffers_.emplace_back(base, 0xAB);
        buffers_.back().insert(buffers_.back().end(), file.begin(), file.end());
        std::vector<uint8_t> &bytes = buffers_.back();
        // std::list keeps each buffer and stream at a fixed address as more loads are added. A
        // vector could move them from under the stream the runtime holds.
        streams_.emplace_back(SDL_RWFromMem(bytes.data(), int(bytes.size())));
        SDL_RWseek(streams_.back().get(), int(base), RW_SEEK_SET);
        SDL_ClearError();
        return runtime().loadGameData(streams_.back().get(), base);
    }
    LoadResult load(const GameFileDescription &g) { return load(writeGameFile(g)); }
    std::vector<std::string> &log() { return actors().log; }
    size_t indexOf(const std::string &line) const {
        const auto &l = world_->actors->log;
        // A line that is not in the log gives the log's size, which is greater than any real
        // index.
        return size_t(std::find(l.begin(), l.end(), line) - l.begin());
    }
    // Only the axis and one new "view" are left.
    void expectEmptyGame() {
        EXPECT_EQ(runtime().actors().liveCount(), 2u);
        ActorSerial view = runtime().viewActor();
        ASSERT_NE(view, kNoActor);
        EXPECT_EQ(actors().actors.at(view).name, "view");
        EXPECT_TRUE(runtime().gameVariables().empty());
        EXPECT_TRUE(runtime().timers().empty());
        EXPECT_EQ(runtime().indexes().actorEntries().size(), 0u);
    }

    std::list<std::vector<uint8_t>> buffers_;
    std::list<RWopsPtr> streams_;
};

TEST_F(GameLoading, AGameFileFillsTheRuntime) {
    LoadResult loaded = load(game());
    ASSERT_TRUE(loaded) << loaded.reason();
    EXPECT_EQ(runtime().formatVersion(), 29u);
    EXPECT_NE(runtime().gameStream(), nullptr);
    // One index entry per actor record in game().
    EXPECT_EQ(runtime().indexes().actorEntries().size(), 3u);
    EXPECT_EQ(runtime().nextDepth(), 12);
    EXPECT_EQ(runtime().settings().width, 320);
    EXPECT_TRUE(runtime().settings().title == "Loaded");
    // The fake's applySettings recorded the file's 320 x 240.
    EXPECT_EQ(actors().viewSize, (std::pair<int, int>{320, 240}));
    // Game variables named like an actor member are not declared.
    EXPECT_EQ(actors().logged("variable"), (std::vector<std::string>{"variable score", "variable lives"}));
    EXPECT_FALSE(runtime().gameVariables().contains(RtString("angle")));
    EXPECT_TRUE(runtime().gameVariables().contains(RtString("lives")));
    // Timers that never run are dropped, and the first of a name wins.
    EXPECT_EQ(runtime().timers().size(), 2u);
    EXPECT_FALSE(runtime().timers().contains(RtString("never")));
    EXPECT_EQ(runtime().timers().find(RtString("always"))->firstInterval, 100);
    // Every actor name is known to scripts before the global code is compiled.
    EXPECT_LT(indexOf("actorName Ship"), indexOf("globalCode 1 compiled"));
    EXPECT_LT(indexOf("actorName Rock"), indexOf("globalCode 1 compiled"));
}

TEST_F(GameLoading, GlobalCodeMovesAfterTheVariablesAtVersion22) {
    // Version 12 comes before global code exists, 13 and 21 store the code before the variables,
    // and 22 stores it after them.
    for (uint32_t v : {12u, 13u, 21u, 22u}) {
        SCOPED_TRACE("version " + std::to_string(v));
        log().clear();
        LoadResult loaded = load(game(v));
        ASSERT_TRUE(loaded) << loaded.reason();
        size_t code = indexOf("globalCode 1 compiled"), variable = indexOf("variable score");
        ASSERT_LT(variable, log().size());
        if (v == 12) {
            EXPECT_EQ(code, log().size());  // no global code and no actor names yet
            EXPECT_TRUE(actors().logged("actorName").empty());
            continue;
        }
        ASSERT_LT(code, log().size());
        EXPECT_EQ(code < variable, v < 22);
        // The stored next depth is read only from version 21 on; earlier files leave 0.
        EXPECT_EQ(runtime().nextDepth(), v >= 21 ? 12 : 0);
    }
    runtime().setEmbedded(true);
    log().clear();
    ASSERT_TRUE(load(game(22)));
    // An embedded runtime keeps the global code pending instead of compiling it.
    EXPECT_EQ(actors().logged("globalCode"), (std::vector<std::string>{"globalCode 1 pending"}));
}

TEST_F(GameLoading, RefusedVersionsKeepTheCurrentGame) {
    ASSERT_TRUE(load(game()));
    std::vector<uint8_t> tooNew = writeGameFile(game());
    // The first byte holds the format version, so 29 becomes 30, one past what is accepted.
    tooNew[0] = 30;
    GameFileDescription newerTool = game();
    // A writer version just above the accepted one; lowering the last byte by one makes the same
    // description load.
    newerTool.writerVersion = 0x01020701;
    std::vector<uint8_t> empty;
    // Each refused file, the empty one included, must leave the previous game whole: nothing
    // destroyed, and the variables and the format version unchanged, including in the global
    // string state.
    for (const std::vector<uint8_t> &file : {tooNew, writeGameFile(newerTool), empty}) {
        log().clear();
        EXPECT_FALSE(load(file));
        EXPECT_TRUE(actors().logged("destroy").empty());
        EXPECT_TRUE(runtime().gameVariables().contains(RtString("score")));
        EXPECT_EQ(runtime().formatVersion(), 29u);
        EXPECT_EQ(storedStringState().gameFormatVersion, 29);
    }
    newerTool.writerVersion = 0x01020700;
    EXPECT_TRUE(load(newerTool));
}

TEST_F(GameLoading, DamagedFilesLeaveTheEmptyGame) {
    std::vector<uint8_t> good = writeGameFile(game());
    // Half the file, cut in the middle of its data.
    std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
    std::vector<uint8_t> hugeCount = good;
    std::fill(hugeCount.begin() + 8, hugeCount.begin() + 12, 0xFF);  // event-set index count
    GameFileDescription outside = game();
    std::vector<uint8_t> badPosition = writeGameFile(outside);
    // The first actor entry's position: after the header, three empty indexes and its name.
    size_t position = 20 + 4 + 2 + 1 + 6;
    std::fill(badPosition.begin() + ptrdiff_t(position), badPosition.begin() + ptrdiff_t(position) + 4, 0x7F);
    // Each round loads the good file first, so a failed load must also undo a full game, which
    // shows in the log as removeVariable score.
    for (const std::vector<uint8_t> *file : {&cut, &hugeCount, &badPosition}) {
        ASSERT_TRUE(load(good));
        LoadResult loaded = load(*file);
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.reason(), "");
        expectEmptyGame();
        EXPECT_TRUE(actors().logged("removeVariable score").size() >= 1u);
    }
}

TEST_F(GameLoading, SettingsKeepTheAudioAndSuspendFlagWhereTheFileHasNone) {
    GameFileDescription quiet = game();
    quiet.settings.suspendWhenInactive = false;
    quiet.settings.stereo = false;  // indexed games play in stereo whatever they store
    uint32_t opened = runtime().audioOpenCount();
    ASSERT_TRUE(load(quiet));
    // The frequency is unchanged, so the audio device is not reopened.
    EXPECT_EQ(runtime().audioOpenCount(), opened);
    EXPECT_TRUE(runtime().settings().stereo);
    EXPECT_FALSE(runtime().settings().suspendWhenInactive);

    // Version 26 stores no suspend flag, view margin or background colour. The flag stays false
    // from the last load and the other two read 0.
    ASSERT_TRUE(load(game(26)));
    EXPECT_FALSE(runtime().settings().suspendWhenInactive);
    EXPECT_EQ(runtime().settings().viewMargin, 0);
    EXPECT_EQ(runtime().settings().backgroundColor, 0u);

    GameFileDescription faster = game();
    faster.settings.audioFrequency = 22050;
    ASSERT_TRUE(load(faster));
    // A different frequency is the change that reopens audio, exactly once.
    EXPECT_EQ(runtime().audioOpenCount(), opened + 1);
}

TEST_F(GameLoading, KeyRemapsComeOnTopOfTheDefaults) {
    GameFileDescription g = game();
    g.settings.keyRemaps = {{400, 32}, {97, 98}};
    ASSERT_TRUE(load(g));
    // The file's remaps override or add entries, while 401 keeps its default of 274.
    EXPECT_EQ(*runtime().keyboard().fixedRemap().find(400), 32u);
    EXPECT_EQ(*runtime().keyboard().fixedRemap().find(97), 98u);
    EXPECT_EQ(*runtime().keyboard().fixedRemap().find(401), 274u);
    runtime().unloadGame();
    // Unloading restores the default for 400 and drops the game's own entry for 97.
    EXPECT_EQ(*runtime().keyboard().fixedRemap().find(400), 273u);
    EXPECT_FALSE(runtime().keyboard().fixedRemap().contains(97));
}

TEST_F(GameLoading, UnloadingKeepsOnlyTheAxis) {
    ASSERT_TRUE(load(game()));
    ActorSerial ship = runtime().findActor(RtString("Ship"), false, false, true);
    ASSERT_NE(ship, kNoActor);
    runtime().unloadGame();
    // Only the axis stays live; the view, next depth, title and both declared variables are gone.
    EXPECT_EQ(runtime().actors().liveCount(), 1u);
    EXPECT_TRUE(runtime().actors().isLive(runtime().axisActor()));
    EXPECT_EQ(runtime().viewActor(), kNoActor);
    EXPECT_EQ(runtime().nextDepth(), 0);
    EXPECT_TRUE(runtime().settings().title.empty());
    EXPECT_EQ(actors().logged("removeVariable").size(), 2u);
    // resetToEmptyGame then makes the fresh view that expectEmptyGame asks for.
    runtime().resetToEmptyGame();
    expectEmptyGame();
}

// ---- Lookup by name -----------------------------------------------------------------------------

TEST_F(GameLoading, TheBareNameLoadsCloneZeroNeverCloneThree) {
    // Loaded at base 64, so the index positions must lead to the right records even with 64 filler
    // bytes before the game data.
    ASSERT_TRUE(load(writeGameFile(game()), 64));
    SDL_RWops *stream = runtime().gameStream();
    int before = SDL_RWtell(stream);
    ActorSerial ship = runtime().findActor(RtString("Ship"), true, false, true);
    ASSERT_NE(ship, kNoActor);
    EXPECT_EQ(actors().actors.at(ship).cloneName, "Ship.0");
    // Reading on demand seeks to the record and then returns the stream to its saved position.
    EXPECT_EQ(SDL_RWtell(stream), before);  // the stream is back where it was
    // One read, made at the loaded format version 29.
    EXPECT_EQ(actors().readVersions, (std::vector<uint32_t>{29}));
    // Found again in the loaded table, not read a second time.
    EXPECT_EQ(runtime().findActor(RtString("Ship"), false, false, true), ship);
    EXPECT_EQ(actors().logged("read").size(), 1u);
    ActorSerial third = runtime().findActor(RtString("Ship.3"), true, false, true);
    ASSERT_NE(third, kNoActor);
    EXPECT_EQ(actors().actors.at(third).cloneName, "Ship.3");
    EXPECT_EQ(actors().joined, (std::vector<ActorSerial>{ship, ship, third}));
}

TEST_F(GameLoading, LookupsThatFindNothing) {
    ASSERT_TRUE(load(game()));
    for (const char *marker : {"Event Actor", "Parent Actor", "Creator Actor", "Collide Actor", "Axis"})
        EXPECT_EQ(runtime().findActor(RtString(marker), true, true, true), kNoActor) << marker;
    EXPECT_EQ(runtime().findActor(RtString("Nobody"), true, false, true), kNoActor);
    // Without create nothing is read.
    EXPECT_EQ(runtime().findActor(RtString("Rock"), true, false, false), kNoActor);
    // A destroyed entry stays unread unless the caller allows it.
    runtime().markDestroyed(RtString("Rock.0"));
    EXPECT_EQ(runtime().findActor(RtString("Rock"), true, false, true), kNoActor);
    EXPECT_NE(runtime().findActor(RtString("Rock"), true, true, true), kNoActor);
    // Only the last, successful lookup joined the region.
    EXPECT_TRUE(actors().joined.size() == 1u);
}

TEST_F(GameLoading, ARunningGameOutsideAContainerDoesNotReadFromTheIndex) {
    ASSERT_TRUE(load(game()));
    runtime().setGameMode(true, false);
    EXPECT_EQ(runtime().findActor(RtString("Ship"), true, false, true), kNoActor);
    // Stopping the game clears the destroyed flags.
    runtime().markDestroyed(RtString("Ship.3"));
    runtime().setGameMode(false, false);
    EXPECT_FALSE(runtime().indexes().actor(RtString("Ship.3"))->destroyed);
    EXPECT_NE(runtime().findActor(RtString("Ship.3"), false, false, true), kNoActor);
}

TEST_F(GameLoading, EmbeddedLookupsStartDueActorsAndHideTheOthers) {
    runtime().setEmbedded(true);
    ASSERT_TRUE(load(game()));
    runtime().setGameMode(true, false);

    // Read now with createAtStartup false, so the embedded lookup hides the actor and leaves it
    // unstarted.
    actors().storedCreateAtStartup = false;
    ActorSerial rock = runtime().findActor(RtString("Rock"), true, false, true);
    ASSERT_NE(rock, kNoActor);
    EXPECT_FALSE(actors().actors.at(rock).visible);
    EXPECT_FALSE(actors().actors.at(rock).active);
    // Looked up again it is found in the loaded table, still hidden and not started.
    EXPECT_EQ(runtime().findActor(RtString("Rock"), true, false, true), rock);
    EXPECT_FALSE(actors().actors.at(rock).active);

    actors().storedCreateAtStartup = true;
    ActorSerial ship = runtime().findActor(RtString("Ship"), true, false, true);
    ASSERT_NE(ship, kNoActor);
    EXPECT_TRUE(actors().actors.at(ship).active);
    EXPECT_TRUE(actors().actors.at(ship).visible);
    // Started under its clone name Ship.0 in the registry.
    EXPECT_EQ(runtime().actors().started(RtString("Ship.0")), ship);
}

TEST_F(GameLoading, ALoadedActorDueAtStartupIsCopiedOutsideAContainer) {
    ASSERT_TRUE(load(game()));
    ActorSerial model = runtime().findActor(RtString("Ship"), false, false, true);
    ASSERT_NE(model, kNoActor);
    runtime().setGameMode(true, false);
    // Ship was loaded before game mode, so the lookup in game mode makes a started copy instead of
    // starting the model.
    ActorSerial copy = runtime().findActor(RtString("Ship"), true, false, true);
    ASSERT_NE(copy, kNoActor);
    EXPECT_NE(copy, model);
    EXPECT_TRUE(actors().actors.at(copy).copy);
    // Once started, the copy is what the name finds.
    EXPECT_EQ(runtime().findActor(RtString("Ship"), true, false, true), copy);
    // A destroyed index entry stops further copies.
    ActorSerial rock = runtime().actors().loaded(RtString("Rock"));
    EXPECT_EQ(rock, kNoActor);
}

TEST_F(GameLoading, RegionActivationFindsStartedActorsWithoutBeingAsked) {
    ASSERT_TRUE(load(game()));
    ActorSerial ship = runtime().findActor(RtString("Ship"), false, false, true);
    // start moves Ship from the loaded to the started table. A lookup that may not create then
    // finds nothing until region activation is on.
    actors().start(ship);
    EXPECT_EQ(runtime().findActor(RtString("Ship"), false, false, false), kNoActor);
    actors().regionActivation = true;
    EXPECT_EQ(runtime().findActor(RtString("Ship"), false, false, false), ship);
}

// ---- Files --------------------------------------------------------------------------------------

class GameFiles : public GameLoading {
protected:
    void SetUp() override {
        GameLoading::SetUp();
        // getcwd fills a fixed 4096-byte buffer; TearDown returns to this folder before removing
        // the temporary one.
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home_ = here;
        std::string pattern = (std::filesystem::temp_directory_path() / "tessary-load-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        // Working inside the temporary folder lets the tests use bare relative names such as
        // level.gam.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(home_.c_str()), 0);
        std::filesystem::remove_all(dir_);
        GameLoading::TearDown();
    }
    static void write(const std::string &name, const std::vector<uint8_t> &bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string home_;
    std::string dir_;
};

TEST_F(GameFiles, AGameFileIsReadWholeAndClosed) {
    write("level.gam", writeGameFile(game()));
    // Set to 5 before loading, so the file's 12 visibly replaces it.
    runtime().setNextDepth(5);
    LoadResult loaded = runtime().loadGameFile(RtString("level.gam"));
    ASSERT_TRUE(loaded) << loaded.reason();
    // Every actor of the index is read now, as the file is closed afterwards.
    EXPECT_EQ(actors().logged("read"), (std::vector<std::string>{"read Ship.3", "read Ship.0", "read Rock.0"}));
    EXPECT_EQ(runtime().gameStream(), nullptr);
    EXPECT_TRUE(runtime().gameFilePath == "level.gam");
    // gameDirectory is the folder the relative path resolved in, here the temporary working
    // folder.
    EXPECT_TRUE(runtime().gameDirectory == RtString(std::filesystem::current_path().string()));
    EXPECT_EQ(runtime().nextDepth(), 12);
    EXPECT_FALSE(runtime().gameMode());
}

TEST_F(GameFiles, AMissingFileKeepsTheGame) {
    write("level.gam", writeGameFile(game()));
    ASSERT_TRUE(runtime().loadGameFile(RtString("level.gam")));
    LoadResult missing = runtime().loadGameFile(RtString("missing.gam"));
    EXPECT_FALSE(missing);
    // The reason names the file as it was given.
    EXPECT_EQ(missing.reason(), "Couldn't open missing.gam");
    EXPECT_TRUE(runtime().gameVariables().contains(RtString("score")));
    EXPECT_TRUE(runtime().gameFilePath == "level.gam");
}

TEST_F(GameFiles, AnActorThatCannotBeReadEmptiesTheGame) {
    write("level.gam", writeGameFile(game()));
    // The default actor system cannot read stored actors: reading the whole game fails.
    GameRuntime plain;
    EXPECT_FALSE(plain.loadGameFile(RtString("level.gam")));
    EXPECT_TRUE(plain.gameVariables().empty());
    EXPECT_EQ(plain.gameStream(), nullptr);
}

// ---- The sequential layout ----------------------------------------------------------------------

// A version-8 file with one record of each kind; records are the fakes' 32-bit tags.
std::vector<uint8_t> sequentialFile(bool withRecords, uint16_t frequency = 44100) {
    GameFileDescription g;
    g.formatVersion = 8;
    // Each tag record is the value as its first byte followed by three zeros, and the fakes log it
    // back as that number, so tag(1) shows as path 1.
    auto tag = [](uint32_t value) { return GameFileRecord{RtString(), {uint8_t(value), 0, 0, 0}}; };
    if (withRecords) {
        g.paths = {tag(1), tag(2)};
        g.scripts = {tag(3)};
        g.eventSets = {tag(4)};
        // The entry name is empty; the record itself carries Old, clone 2.
        g.actors = {{RtString(), actorRecord(8, "Old", 2)}};
    }
    g.variables = {{RtString("coins"), 0, 0, 0, RtString()}, {RtString("frame"), 0, 0, 0, RtString()}};
    // In this layout blink comes back with repeatCount kTimerRepeatForever.
    g.timers = {{RtString("blink"), 300, 0, 0, 0}};
    g.settings.width = 256;
    g.settings.height = 192;
    g.settings.audioFrequency = frequency;
    g.settings.stereo = false;
    g.settings.title = RtString("Old game");
    return writeGameFile(g);
}

TEST_F(GameLoading, SequentialFilesReadTheirRecordsInOrder) {
    uint32_t opened = runtime().audioOpenCount();
    LoadResult loaded = load(sequentialFile(true, 11025));
    ASSERT_TRUE(loaded) << loaded.reason();
    std::vector<std::string> order;
    for (const std::string &line : log()) {
        std::string kind = line.substr(0, line.find(' '));
        if (kind == "path" || kind == "script" || kind == "variable" || kind == "eventSet" || kind == "read" ||
            kind == "compileScripts")
            order.push_back(line);
    }
    // Records appear in the file's order by kind: paths, scripts, variables, event sets, actors,
    // then compilation. frame is not declared, so only coins shows among the variables.
    EXPECT_EQ(order, (std::vector<std::string>{"path 1", "path 2", "script 3", "variable coins", "eventSet 4",
                                               "read Old.2", "compileScripts"}));
    EXPECT_EQ(runtime().formatVersion(), 8u);
    EXPECT_EQ(actors().readVersions, (std::vector<uint32_t>{8}));
    const TimerRecord *blink = runtime().timers().find(RtString("blink"));
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->repeatCount, kTimerRepeatForever);
    EXPECT_EQ(runtime().settings().width, 256);
    EXPECT_TRUE(runtime().settings().title == "Old game");
    EXPECT_TRUE(runtime().settings().suspendWhenInactive);
    // The stored audio settings become the current ones without reopening the device.
    EXPECT_EQ(runtime().audioOpenCount(), opened);
    EXPECT_EQ(runtime().settings().audioFrequency, 11025);
    EXPECT_FALSE(runtime().settings().stereo);
    EXPECT_EQ(runtime().gameStream(), nullptr);
}

// Such games have no actor index: the actors read with them are what their default region starts,
// and a lookup while the region starts them activates them instead of finding no index entry.
TEST_F(GameLoading, SequentialGamesStartTheActorsReadWithThem) {
    runtime().setEmbedded(true);
    ASSERT_TRUE(load(sequentialFile(true)));
    runtime().setGameMode(true, false);
    // The default region's keys are the clone names of the actors read with the file.
    EXPECT_EQ(actors().defaultRegionKeys, (std::vector<std::string>{"Old.2"}));
    actors().regionActivation = true;
    ActorSerial old = runtime().findActor(RtString("Old.2"), false, false, true);
    ASSERT_NE(old, kNoActor);
    EXPECT_TRUE(actors().actors.at(old).active);
    EXPECT_TRUE(actors().actors.at(old).visible);
    // An indexed game still needs the index entry.
    runtime().setGameMode(false, false);
    ASSERT_TRUE(load(game()));
    runtime().setGameMode(true, false);
    // For an indexed game the keys are the index entry names, in file order.
    EXPECT_EQ(actors().defaultRegionKeys, (std::vector<std::string>{"Ship.3", "Ship.0", "Rock.0"}));
    actors().make("Loose");
    // Loose sits in the loaded table but has no index entry, so the lookup in an indexed game
    // refuses it.
    EXPECT_EQ(runtime().findActor(RtString("Loose"), false, false, true), kNoActor);
}

TEST_F(GameLoading, SequentialRecordsWithoutAReaderFail) {
    GameRuntime plain;
    std::vector<uint8_t> file = sequentialFile(true);
    RWopsPtr rw(SDL_RWFromMem(file.data(), int(file.size())));
    LoadResult refused = plain.loadGameData(rw.get(), 0);
    EXPECT_FALSE(refused);
    // The plain runtime's actor system has no path reader, so the first path record stops the load
    // with this reason.
    EXPECT_EQ(refused.reason(), "Path records cannot be read");
    // Without records such a file loads with the plain runtime too.
    std::vector<uint8_t> bare = sequentialFile(false);
    rw.reset(SDL_RWFromMem(bare.data(), int(bare.size())));
    LoadResult loaded = plain.loadGameData(rw.get(), 0);
    EXPECT_TRUE(loaded) << loaded.reason();
    EXPECT_TRUE(plain.gameVariables().contains(RtString("coins")));
}

TEST_F(GameLoading, CutShortSequentialFilesFail) {
    std::vector<uint8_t> file = sequentialFile(true);
    // Tries every third length from 4 bytes up to one byte short of the whole file. Each cut load
    // must fail and leave the empty game.
    for (size_t length = 4; length < file.size(); length += 3) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(length));
        EXPECT_FALSE(load(cut)) << length;
        expectEmptyGame();
    }
}

}  // namespace
}  // namespace tessary
