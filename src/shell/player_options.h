#pragma once
// The player's command line: the one game-file argument and the options for tests and headless runs.

#include <optional>
#include <string>

namespace tessary {

struct PlayerOptions {
    std::string dataPath;                 // --data: a container to load instead of the program's own data
    bool headless = false;                // --headless: dummy video and audio, 32-bit screen
    long frameLimit = -1;                 // --frames: shut down after this many drawn frames
    bool fixedClock = false;              // --fixed-clock
    std::string screenshotPath;           // --screenshot
    std::string frameHashPath;            // --frame-hashes
    std::string inputPath;                // --input
    std::optional<std::string> gameFile;  // the one argument that is not an option
};

// Fills `options` from argv. On a bad option or a missing value, returns false and sets `error`.
bool parsePlayerOptions(int argc, char **argv, PlayerOptions &options, std::string &error);

// The one usage line printed with exit status 2.
std::string playerUsage(const char *program);

}  // namespace tessary
