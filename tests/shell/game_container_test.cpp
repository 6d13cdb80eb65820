/*
 * Tests the player end to end. Game containers are built with the authoring writers, the built
 * player runs as a child process headless with a fixed clock, and the tests check the PNG
 * screenshot it writes, its exit status and its error output. Each container holds a game file
 * with a chosen size and background plus an icon resource, and may be appended to a copy of the
 * player program. A last test loads the same kind of container inside this process through
 * RuntimeGameHost to inspect the window, cursor, caption and sprite engine.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "authoring/container_writer.h"
#include "authoring/game_file_writer.h"
#include "data/resource.h"
#include "render/sprite_engine.h"
#include "sdl_test_environment.h"
#include "shell/game_runtime.h"
#include "shell/runtime_game_host.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRed = 0xFFFF0000u;

// A one-colour 16 x 16 BMP, for the window icon.
std::vector<uint8_t> iconBmp() {
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(surface, nullptr, 0x00FF00);
    MemoryWriteStream out;
    SDL_SaveBMP_RW(surface, out.rw(), 0);
    SDL_FreeSurface(surface);
    return out.take();
}

// A container holding a game of the given size and background colour, and an icon.
std::vector<uint8_t> gameContainer(int width, int height, uint32_t background, std::vector<uint8_t> program = {}) {
    GameFileDescription game;
    game.settings.width = width;
    game.settings.height = height;
    game.settings.frameRate = 40;
    game.settings.backgroundColor = background;
    game.settings.showMouse = false;
    game.settings.title = RtString("Red Square");
    ContainerDescription container;
    container.programImage = std::move(program);
    // The name state is taken from the archive and the game's version, so the icon payload and the
    // container's tables share one string state. It is stored again in tableNames.
    StoredStringState names = containerNameState(container.archive, game.formatVersion);
    container.archive.add({RtString("tsy Game Icon"), ResourceKindBinaryData,
                           binaryDataPayload(RtString("tsy Game Icon"), 1, iconBmp(), names)});
    container.gameFile = writeGameFile(game);
    container.tableNames = names;
    return writeContainer(container);
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tessary-runtime-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the pattern's own buffer is passed.
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string &name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

void writeBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::string kPlayer = std::string(TESSARY_BINARY_DIR) + "/src/tessary";

// Runs a player program headless for ten frames and returns its exit status; what it says on
// standard error goes to `errors` when given.
int runPlayer(const std::string &program, const std::string &arguments, const std::string &screenshot,
              const std::string &errors = "/dev/null") {
    // Program and screenshot paths are wrapped in single quotes for the shell. arguments goes in
    // as it is, so callers quote their own paths.
    std::string command = "'" + program + "' --headless --fixed-clock --frames 10 --screenshot '" + screenshot + "' " +
                          arguments + " >/dev/null 2>'" + errors + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every pixel of the PNG is pure red, and it has the given size.
void expectRedScreenshot(const std::string &path, int width, int height) {
    int w = 0, h = 0, channels = 0;
    // Asking stb_image for 3 channels gives RGB bytes whatever the PNG stores, so pixel i starts
    // at byte 3 * i.
    stbi_uc *pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << path;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    size_t wrong = 0;
    for (int i = 0; i < w * h; ++i)
        if (pixels[3 * i] != 255 || pixels[3 * i + 1] != 0 || pixels[3 * i + 2] != 0) ++wrong;
    EXPECT_EQ(wrong, 0u) << "pixels that are not red";
    stbi_image_free(pixels);
}

TEST(PlayerRunsContainers, DataOptionShowsTheGameAtItsResolutionAndBackground) {
    ASSERT_TRUE(fs::exists(kPlayer)) << kPlayer;
    TempFolder dir;
    for (auto [width, height] : {std::pair{320, 240}, std::pair{640, 480}}) {
        std::string data = dir.file("G.dat"), shot = dir.file("s.png");
        writeBytes(data, gameContainer(width, height, kRed));
        ASSERT_EQ(runPlayer(kPlayer, "--data '" + data + "'", shot), 0);
        expectRedScreenshot(shot, width, height);
    }
}

TEST(PlayerRunsContainers, AppendedDataAndDatFileBesideTheProgram) {
    ASSERT_TRUE(fs::exists(kPlayer)) << kPlayer;
    TempFolder dir;
    std::vector<uint8_t> player = readBytes(kPlayer);

    std::string appended = dir.file("appended");
    // The container is appended to a copy of the player, so the program runs its game with no
    // arguments.
    writeBytes(appended, gameContainer(200, 100, kRed, player));
    // owner_all gives the owner read, write and execute, so the copied program can run.
    fs::permissions(appended, fs::perms::owner_all);
    ASSERT_EQ(runPlayer(appended, "", dir.file("a.png")), 0);
    expectRedScreenshot(dir.file("a.png"), 200, 100);

    std::string beside = dir.file("beside");
    writeBytes(beside, player);
    fs::permissions(beside, fs::perms::owner_all);
    // The data file takes the program's name plus .dat and sits in the same folder.
    writeBytes(dir.file("beside.dat"), gameContainer(120, 90, kRed));
    ASSERT_EQ(runPlayer(beside, "", dir.file("b.png")), 0);
    expectRedScreenshot(dir.file("b.png"), 120, 90);
}

TEST(PlayerRunsContainers, HeadlessKeepsTheAudioDriverTheEnvironmentNames) {
    TempFolder dir;
    std::string data = dir.file("G.dat"), output = dir.file("audio.raw");
    writeBytes(data, gameContainer(64, 48, kRed));
    // SDL takes its audio driver from these variables. The disk driver writes the mixed output to
    // the named file, with SDL_DISKAUDIODELAY set to 1.
    std::string environment = "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=1 SDL_DISKAUDIOFILE='" + output + "' ";
    std::string command =
        environment + "'" + kPlayer + "' --headless --frames 30 --data '" + data + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The disk driver wrote the game's (silent) output: whole 16-bit stereo frames.
    ASSERT_TRUE(fs::exists(output));
    EXPECT_GT(fs::file_size(output), 0u);
    // Four bytes is one stereo frame of two 16-bit samples, so a partial frame would leave a
    // remainder.
    EXPECT_EQ(fs::file_size(output) % 4, 0u);
}

// It ends with status 1, so that whatever started it can tell a failed start from a game that ended.
TEST(PlayerRunsContainers, ACorruptContainerEndsThePlayerWithoutAScreenshot) {
    TempFolder dir;
    std::vector<uint8_t> bytes = gameContainer(320, 240, kRed);
    // The game file's version sits after the archive; damage the whole middle instead.
    for (size_t i = 40; i + 16 < bytes.size(); ++i) bytes[i] = 0xFF;
    writeBytes(dir.file("bad.dat"), bytes);
    ASSERT_EQ(runPlayer(kPlayer, "--data '" + dir.file("bad.dat") + "'", dir.file("bad.png"), dir.file("err")), 1);
    // The failed load stops the player before any screenshot is written.
    EXPECT_FALSE(fs::exists(dir.file("bad.png")));
    std::vector<uint8_t> said = readBytes(dir.file("err"));
    EXPECT_EQ(std::string(said.begin(), said.end()),
              "cannot load the game: Game file format 4294967295 is not supported\n");
}

// The same load in this process, to see what the window got.
TEST(ContainerLoadInProcess, EntersGameModeWithTheGameSettings) {
    ASSERT_TRUE(testing::startDummySdl());
    // Loading changes the global stored-string state, so it is saved here and restored at the end.
    StoredStringState savedNames = storedStringState();
    TempFolder dir;
    writeBytes(dir.file("G.dat"), gameContainer(320, 240, kRed));
    {
        SpriteEngine engine(SDL_GetVideoSurface());
        GameRuntime runtime;
        runtime.setVideoDepth(32);
        RuntimeGameHost host(runtime);
        // The cursor is shown first, so the hidden cursor checked below can only come from the
        // game's showMouse false.
        SDL_ShowCursor(SDL_ENABLE);
        ASSERT_TRUE(loadContainerFile(dir.file("G.dat").c_str(), host));
        EXPECT_TRUE(runtime.embedded());
        EXPECT_TRUE(runtime.gameMode());
        // The description's default format version is 29, and the runtime reports it.
        EXPECT_EQ(runtime.formatVersion(), 29u);
        EXPECT_NE(runtime.gameStream(), nullptr);
        EXPECT_EQ(SDL_GetVideoSurface()->w, 320);
        EXPECT_EQ(SDL_GetVideoSurface()->h, 240);
        EXPECT_EQ(engine.screenWidth(), 320);
        EXPECT_EQ(engine.backgroundColor(), kRed);
        // The game asks for 40 frames a second, and the runtime's interval must equal 1000 / 44 in
        // whole milliseconds, which is 22.
        EXPECT_EQ(runtime.frameInterval(), 1000u / 44u);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        char *title = nullptr;
        SDL_WM_GetCaption(&title, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title, "Red Square");
        runtime.setGameMode(false, true);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
    // Once engine and runtime are gone, the video surface goes back to a small 64 x 48 mode after
    // the game's 320 x 240.
    SDL_SetVideoMode(64, 48, 32, 0);
    storedStringState() = savedNames;
}

}  // namespace
}  // namespace tessary
