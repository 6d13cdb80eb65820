/*
 * Tests switching between games while the player runs: a script's load request only queues an
 * event, and the game changes when the runtime handles that event through the route the fixture
 * installs, which calls switchGame. Fixture projects are packed into containers or game files
 * under a temporary program directory. Each test tells which game is live by the window caption,
 * the screen width and the text of the embedded which.txt. A missing or damaged target ends the
 * player, and requests made outside game mode queue nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "authoring/game_file_writer.h"
#include "data/data_file.h"
#include "project/project_pack.h"
#include "render/sprite_engine.h"
#include "sdl_test_environment.h"
#include "shell/game_runtime.h"
#include "shell/game_switch.h"
#include "shell/runtime_game_host.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// A fixture project packed as the tool packs it: a container, or (for a game file) its game.
GameBuild packedFixture(const char *name) {
    // build is returned even when packing fails; the EXPECT only records the failure along with
    // the project's error text.
    GameBuild build;
    std::vector<std::string> notes;
    ProjectError error;
    EXPECT_TRUE(
        buildProject(fs::path(TESSARY_SOURCE_DIR) / "tests/projects" / name, PackOptions{}, build, notes, error))
        << error.text();
    return build;
}

std::vector<uint8_t> fixtureContainer(const char *name) { return containerBytes(packedFixture(name), {}); }

void writeFile(const fs::path &path, const std::vector<uint8_t> &bytes) {
    // Parent directories are created first so that targets in a subdirectory such as v1.0 can be
    // written.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

std::string caption() {
    char *title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    // An unset caption leaves title null, which is read here as an empty string.
    return title ? title : "";
}

std::string embeddedWhich() {
    SDL_RWops *rw = openDataFile("which.txt", "rb");
    // When no data file can be opened, as after a failed switch, the name reads as empty.
    if (!rw) return "";
    char text[64] = {};
    // At most 63 bytes are read into a zeroed buffer, so the text always ends with a terminator.
    SDL_RWread(rw, text, 1, sizeof text - 1);
    SDL_RWclose(rw);
    return text;
}

class GameSwitching : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startDummySdl());
        testing::drainEvents();
        std::string pattern = (fs::temp_directory_path() / "tessary-switch-XXXXXX").string();
        // mkdtemp fills in the X's in place, giving each test its own program directory for the
        // game files.
        directory_ = mkdtemp(pattern.data());
        engine_ = std::make_unique<SpriteEngine>(SDL_GetVideoSurface());
        runtime_ = std::make_unique<GameRuntime>();
        runtime_->setVideoDepth(32);
        runtime_->programDirectory = RtString(directory_.c_str());
        host_ = std::make_unique<RuntimeGameHost>(*runtime_);
        // Handling the load-game event runs the actual switch; without this route the event queued
        // by requestAndHandle would change nothing.
        runtime_->eventRoutes().loadGameRequest = [this](const SDL_Event &) { return switchGame(*runtime_, *host_); };
    }
    void TearDown() override {
        runtime_.reset();
        host_.reset();
        engine_.reset();
        // Games resize the screen (here to 320 and 200 wide), so the dummy 64x48 mode is restored
        // for the next test.
        SDL_SetVideoMode(64, 48, 32, 0);
        // savedNames_ is captured when the fixture is constructed, before any game has read an
        // archive.
        storedStringState() = savedNames_;
        testing::drainEvents();
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    // What a script's LoadGame does, then the event loop's turn.
    bool requestAndHandle(const char *name) {
        // loadGame answers 1 when the request is queued, and exactly one event must then be
        // waiting.
        EXPECT_EQ(runtime_->gameControl().loadGame(name), 1);
        SDL_Event event;
        EXPECT_EQ(SDL_PollEvent(&event), 1);
        EXPECT_EQ(event.type, GameRuntime::kLoadGameEventType);
        // The result is handleEvent's own: false means the player ends.
        return runtime_->handleEvent(event);
    }

    StoredStringState savedNames_ = storedStringState();
    std::string directory_;
    std::unique_ptr<SpriteEngine> engine_;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<RuntimeGameHost> host_;
};

TEST_F(GameSwitching, EmbeddedGamesSwitchToEachOtherAndExitEnds) {
    writeFile(fs::path(directory_) / "first.dat", fixtureContainer("switch_first"));
    writeFile(fs::path(directory_) / "second.dat", fixtureContainer("switch_second"));
    writeFile(fs::path(directory_) / "v1.0" / "third.dat", fixtureContainer("switch_first"));
    // The program name's .exe is swapped for .dat, so first.exe opens first.dat beside it.
    ASSERT_TRUE(loadEmbeddedGame(RtString("first.exe"), *host_));
    ASSERT_EQ(embeddedWhich(), "First");

    // The request only queues: the game changes when its event is handled.
    EXPECT_EQ(runtime_->gameControl().loadGame("second.exe"), 1);
    EXPECT_EQ(caption(), "First");
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    ASSERT_TRUE(runtime_->handleEvent(event));
    EXPECT_TRUE(runtime_->gameMode());
    EXPECT_EQ(caption(), "Second");
    EXPECT_EQ(SDL_GetVideoSurface()->w, 200);
    EXPECT_EQ(embeddedWhich(), "Second");

    // A bare name gains .dat as well: first opens first.dat, and the screen goes back to 320 wide.
    ASSERT_TRUE(requestAndHandle("first"));
    EXPECT_EQ(embeddedWhich(), "First");
    EXPECT_EQ(SDL_GetVideoSurface()->w, 320);
    // Only the file name's extension is replaced: a name without one keeps its directory's dot.
    ASSERT_TRUE(requestAndHandle("second"));
    // The backslash acts as a directory separator, so v1.0\third opens v1.0/third.dat, which is a
    // copy of the first game.
    ASSERT_TRUE(requestAndHandle("v1.0\\third"));
    EXPECT_EQ(embeddedWhich(), "First");

    // A null name queues nothing and answers 0.
    EXPECT_EQ(runtime_->gameControl().loadGame(nullptr), 0);
    // exitGame posts SDL_QUIT, and handling that event returns false to end the loop.
    EXPECT_EQ(runtime_->gameControl().exitGame(), 1);
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, SDL_QUIT);
    EXPECT_FALSE(runtime_->handleEvent(event));
}

TEST_F(GameSwitching, AMissingOrBrokenEmbeddedTargetEndsThePlayer) {
    writeFile(fs::path(directory_) / "first.dat", fixtureContainer("switch_first"));
    std::vector<uint8_t> broken = fixtureContainer("switch_second");
    // Dropping the last byte makes the container unreadable while its file still exists.
    broken.resize(broken.size() - 1);
    writeFile(fs::path(directory_) / "broken.dat", broken);
    for (const char *target : {"missing", "broken"}) {
        SCOPED_TRACE(target);
        // Each round starts over, since the previous round's failed switch ended the game.
        ASSERT_TRUE(loadEmbeddedGame(RtString("first"), *host_));
        EXPECT_FALSE(requestAndHandle(target));
        // Nothing of the old game is left to run or to read from.
        EXPECT_FALSE(runtime_->gameMode());
        EXPECT_EQ(embeddedWhich(), "");
    }
}

TEST_F(GameSwitching, GameFilesSwitchInTheirDirectory) {
    writeFile(fs::path(directory_) / "a.gam", writeGameFile(packedFixture("switch_first").game));
    writeFile(fs::path(directory_) / "b.gam", writeGameFile(packedFixture("switch_second").game));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    // loadGameFile is given a name relative to the working directory, so the test enters that
    // directory first and leaves it once the game is loaded.
    ASSERT_EQ(chdir(directory_.c_str()), 0);
    ASSERT_TRUE(runtime_->loadGameFile(RtString("a.gam")));
    runtime_->setGameMode(true, true);
    ASSERT_EQ(chdir("/"), 0);  // the switch looks in the game's directory, wherever the player is

    ASSERT_TRUE(requestAndHandle("b.gam"));
    EXPECT_TRUE(runtime_->gameMode());
    EXPECT_EQ(caption(), "Second");
    EXPECT_EQ(SDL_GetVideoSurface()->w, 200);
    char now[4096];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    // The switch neither needs nor changes the working directory.
    EXPECT_STREQ(now, "/");

    // A game file that doesn't exist in the game's directory ends the player.
    EXPECT_FALSE(requestAndHandle("nowhere.gam"));
    // Restores the working directory for later tests.
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(GameSwitching, NothingIsQueuedOutsideGameMode) {
    EXPECT_FALSE(runtime_->gameMode());
    // Without game mode, both requests answer 0 and post nothing, so the queue stays empty.
    EXPECT_EQ(runtime_->gameControl().loadGame("second"), 0);
    EXPECT_EQ(runtime_->gameControl().exitGame(), 0);
    SDL_Event event;
    EXPECT_EQ(SDL_PollEvent(&event), 0);
}

}  // namespace
}  // namespace tessary
