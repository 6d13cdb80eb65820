// The tool as users run it: a packed game that the player runs headless and that shows what the
// project says, exit statuses, and no file left behind by a failed pack or unpack.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <array>

#include "project_test_support.h"

namespace tessary::test {
namespace {

namespace fs = std::filesystem;

// Holds RGB pixels, three bytes each, row after row. at() does no bounds check, so the size must
// be checked before any pixel is read.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t *at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

// stb_image is asked for three channels, so rgb is tightly packed whatever the PNG held. If the
// load fails, rgb stays empty.
Screenshot loadScreenshot(const fs::path &path) {
    Screenshot shot;
    int channels = 0;
    stbi_uc *data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 3);
    if (data) {
        shot.rgb.assign(data, data + size_t(shot.width) * size_t(shot.height) * 3);
        stbi_image_free(data);
    }
    return shot;
}

// Sizes are asserted first, so at() never reads past rgb. Three points are sampled; for 400 by 300
// they are (0,0), (399,299) and (200,3).
void expectBackground(const Screenshot &shot, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{width - 1, height - 1}, std::pair{width / 2, 3}}) {
        const uint8_t *p = shot.at(x, y);
        EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{r, g, b})) << x << "," << y;
    }
}

// Single quotes keep spaces in a path from splitting the shell command that runCommand builds.
std::string quoted(const fs::path &path) { return "'" + path.string() + "'"; }

// Player flags with a leading space; the screenshot path is appended after them.
const std::string kRun = " --headless --fixed-clock --frames 3 --screenshot ";

// Packing with --player gives a standalone executable. The test checks the note printed to stderr
// and the owner-execute bit, then runs the game and checks its 400 by 300 screenshot.
TEST(PackCommand, ExecutableRunsAndShowsTheProject) {
    Scratch scratch("exe");
    fs::path game = scratch / "game";
    CommandRun pack = runCommand(TESSARY_TOOL,
                                 "pack " + quoted(fixtureProject("every_feature")) + " -o " + quoted(game) +
                                     " --player " + quoted(TESSARY_PLAYER),
                                 scratch.path());
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_NE(pack.err.find("calls into the game are checked when the game runs"), std::string::npos);
    EXPECT_NE(fs::status(game).permissions() & fs::perms::owner_exec, fs::perms::none);
    CommandRun run = runCommand(game.string(), kRun + quoted(scratch / "shot.png"), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    expectBackground(loadScreenshot(scratch / "shot.png"), 400, 300, 0x20, 0x40, 0x80);
}

// With --dat, the game is a data file handed to the player through --data. With --quiet, stderr
// must stay completely empty.
TEST(PackCommand, DatFileRunsBesideThePlayer) {
    Scratch scratch("dat");
    CommandRun pack = runCommand(
        TESSARY_TOOL,
        "pack " + quoted(fixtureProject("minimal")) + " -o " + quoted(scratch / "min.dat") + " --dat --quiet",
        scratch.path());
    ASSERT_EQ(pack.status, 0) << pack.err;
    EXPECT_EQ(pack.err, "");
    CommandRun run = runCommand(
        TESSARY_PLAYER, "--data " + quoted(scratch / "min.dat") + kRun + quoted(scratch / "s.png"), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    expectBackground(loadScreenshot(scratch / "s.png"), 320, 200, 0x33, 0x66, 0xcc);
}

TEST(PackCommand, OlderFormatVersionRuns) {
    Scratch scratch("old");
    CommandRun pack = runCommand(TESSARY_TOOL,
                                 "pack " + quoted(fixtureProject("every_feature")) + " -o " +
                                     quoted(scratch / "old.dat") + " --dat -q --format-version 14",
                                 scratch.path());
    ASSERT_EQ(pack.status, 0) << pack.err;
    CommandRun run = runCommand(
        TESSARY_PLAYER, "--data " + quoted(scratch / "old.dat") + kRun + quoted(scratch / "s.png"), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Version 14 stores no background colour: the screen is cleared to black.
    expectBackground(loadScreenshot(scratch / "s.png"), 400, 300, 0, 0, 0);
}

// A width of -1 must fail the pack with exit status 1 and a message that points at the field.
TEST(PackCommand, FailuresExitOneAndLeaveNothing) {
    Scratch scratch("fail");
    writeText(scratch / "bad" / "game.json", R"({"settings": {"width": -1}})");
    CommandRun pack = runCommand(
        TESSARY_TOOL, "pack " + quoted(scratch / "bad") + " -o " + quoted(scratch / "out") + " --dat", scratch.path());
    EXPECT_EQ(pack.status, 1);
    EXPECT_NE(pack.err.find("game.json: /settings/width: expected an integer from 0 to 65535"), std::string::npos);
    // Only the project and the captured message are there: no output, no temporary file.
    std::vector<std::string> left;
    for (const auto &entry : fs::directory_iterator(scratch.path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"bad", "stderr.txt"}));

    writeText(scratch / "broken.dat", "not a game at all");
    CommandRun unpack =
        runCommand(TESSARY_TOOL, "unpack " + quoted(scratch / "broken.dat") + " -o " + quoted(scratch / "project"),
                   scratch.path());
    EXPECT_EQ(unpack.status, 1);
    EXPECT_NE(unpack.err.find("a game container (it has no \"TSYX\" trailer)"), std::string::npos);
    // The failed unpack must not create the target folder.
    EXPECT_FALSE(fs::exists(scratch / "project"));
}

}  // namespace
}  // namespace tessary::test
