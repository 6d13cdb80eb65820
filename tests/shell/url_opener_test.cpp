/*
 * Checks that startUrlOpener hands an address to the xdg-open found on PATH as one argument,
 * without a shell, using a recording script in a temporary directory placed first on PATH.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/runtime_game_control.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;

// A stand-in opener first on the PATH writes down the argument it was given.
TEST(UrlOpener, TheAddressReachesTheOpenerAsOneArgumentWithNoShell) {
    std::string pattern = (fs::temp_directory_path() / "tessary-opener-XXXXXX").string();
    fs::path directory = mkdtemp(pattern.data());
    fs::path seen = directory / "seen.txt";
    {
        std::ofstream script(directory / "xdg-open");
        // The script writes its first argument and its argument count, then prints to both output
        // streams.
        script << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << seen.string() << "'\necho noise\necho noise >&2\n";
    }
    // owner_all includes execute permission, so the PATH lookup can run the script.
    fs::permissions(directory / "xdg-open", fs::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (directory.string() + ":" + path).c_str(), 1);

    // The address holds a semicolon command, quotes, a command substitution, an ampersand and a
    // space, which a shell would split or run.
    const std::string url = "http://example.invalid/?a=1;touch '" + (directory / "pwned").string() + "'&b=$(id) x";
    ASSERT_TRUE(startUrlOpener(url.c_str()));
    // Polls for up to 5 s, then waits 50 ms more, since the file can exist before printf has
    // written to it.
    for (int waited = 0; !fs::exists(seen) && waited < 5000; waited += 10) usleep(10000);
    usleep(50000);
    std::ifstream in(seen);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, url + "|1");
    // The pwned file's absence shows that nothing in the address was run.
    EXPECT_FALSE(fs::exists(directory / "pwned"));

    setenv("PATH", path.c_str(), 1);
    fs::remove_all(directory);
}

}  // namespace
}  // namespace tessary
