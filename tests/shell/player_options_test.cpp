/*
 * Checks command-line parsing of the player's options, including the refusal of bad ones. It also
 * checks the path helpers that split a program path into a name and a directory and that anchor a
 * relative directory at the start directory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/player_options.h"
#include "shell/program_path.h"

namespace tessary {
namespace {

bool parse(std::vector<const char *> args, PlayerOptions &options) {
    // parsePlayerOptions expects argv[0] to be the program name, so one is prepended; args is a
    // copy, so the caller's list stays untouched.
    args.insert(args.begin(), "tessary");
    std::string error;
    // The const_cast only fits the argv signature; the strings are read, not written.
    return parsePlayerOptions(int(args.size()), const_cast<char **>(args.data()), options, error);
}

TEST(PlayerOptions, ReadsEveryOption) {
    PlayerOptions o;
    ASSERT_TRUE(parse({"--data", "g.dat", "--headless", "--frames", "30", "--fixed-clock", "--screenshot", "s.png",
                       "--frame-hashes", "h.txt", "--input", "in.txt", "game.gam"},
                      o));
    EXPECT_EQ(o.dataPath, "g.dat");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameLimit, 30);
    EXPECT_TRUE(o.fixedClock);
    EXPECT_EQ(o.screenshotPath, "s.png");
    EXPECT_EQ(o.frameHashPath, "h.txt");
    EXPECT_EQ(o.inputPath, "in.txt");
    EXPECT_EQ(o.gameFile, "game.gam");
}

TEST(PlayerOptions, RefusesBadOptionsAndMissingValues) {
    // Each list fails on its own: a value missing after an option, an unknown option, a count that
    // isn't a non-negative number, or a second game file.
    const std::vector<std::vector<const char *>> bad = {
        {"--frames"}, {"--bogus"}, {"--frames", "ten"}, {"--frames", "-1"}, {"--data"}, {"--screenshot"}, {"a", "b"},
    };
    for (const auto &args : bad) {
        PlayerOptions o;
        // args[0] names the failing case, since the program name went only into parse's copy.
        EXPECT_FALSE(parse(args, o)) << args[0];
    }
    EXPECT_NE(playerUsage("tessary").find("usage:"), std::string::npos);
}

TEST(SplitProgramPath, NameAndDirectory) {
    struct Case {
        const char *path;
        const char *gameDir;
        const char *name;
        const char *dir;
    };
    // When a game directory is given, it is put in front of the path's own directory with a
    // backslash; a leading backslash leaves an empty directory.
    const Case cases[] = {
        {"C:\\games\\space\\shooter.exe", "", "shooter.exe", "C:\\games\\space"},
        {"/usr/local/bin/tessary", "", "tessary", "/usr/local/bin"},
        {"player.exe", "", "player.exe", ""},
        {"\\root.exe", "", "root.exe", ""},
        {"data\\level.gam", "", "level.gam", "data"},
        {"data\\level.gam", "C:\\mygame", "level.gam", "C:\\mygame\\data"},
        // A backslash wins over a later forward slash.
        {"a\\b/c", "", "b/c", "a"},
    };
    for (const Case &c : cases) {
        RtString name, dir;
        splitProgramPath(RtString(c.path), name, dir, RtString(c.gameDir));
        EXPECT_TRUE(name == c.name) << c.path << " -> " << name.c_str();
        EXPECT_TRUE(dir == c.dir) << c.path << " -> " << dir.c_str();
    }
}

TEST(AnchorProgramDirectory, RelativeDirectoriesAreAnchoredWhereThePlayerStarted) {
    struct Case {
        const char *dir;
        const char *expected;
    };
    // An empty directory becomes the start directory, and a relative one is joined to it with a
    // slash and kept as written. An absolute directory, POSIX or drive-letter, is kept as it is.
    const Case cases[] = {
        {"", "/home/me"},           {"build/src", "/home/me/build/src"},
        {".", "/home/me/."},        {"/opt/games", "/opt/games"},
        {"C:\\games", "C:\\games"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(anchorProgramDirectory(RtString(c.dir), RtString("/home/me")) == c.expected) << c.dir;
}

}  // namespace
}  // namespace tessary
