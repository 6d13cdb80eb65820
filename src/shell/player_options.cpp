/*
 * Turns argv into PlayerOptions in one pass from left to right. An argument that does not start
 * with "--" is the game file, flags set booleans, and options that take a value consume the next
 * argument through takeValue, which moves the shared index past it. The first error stops the
 * parse with a message and false, and fields set before it keep their values.
 */
#include "shell/player_options.h"

#include <charconv>
#include <cstring>

namespace tessary {

namespace {

// Fails when the option is the last argument; otherwise the pre-increment steps the loop's index
// past the value so that it is not read again as an argument.
bool takeValue(int argc, char **argv, int &i, std::string &value, std::string &error) {
    if (i + 1 >= argc) {
        error = std::string("missing value for ") + argv[i];
        return false;
    }
    value = argv[++i];
    return true;
}

// The whole text must parse as a non-negative number: "", "12x", "-3" and numbers beyond the range
// of long all fail.
bool parseCount(const std::string &text, long &out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

bool parsePlayerOptions(int argc, char **argv, PlayerOptions &options, std::string &error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        // A prefix test, so "-x" or a lone "-" is taken as the game file.
        if (arg.rfind("--", 0) != 0) {
            // A second non-option argument is an error, not a replacement for the first.
            if (options.gameFile) {
                error = "more than one game file";
                return false;
            }
            options.gameFile = arg;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fixed-clock") {
            options.fixedClock = true;
        } else if (arg == "--frames") {
            if (!takeValue(argc, argv, i, value, error)) return false;
            if (!parseCount(value, options.frameLimit)) {
                error = "bad frame count " + value;
                return false;
            }
        } else if (arg == "--data" || arg == "--screenshot" || arg == "--frame-hashes" || arg == "--input") {
            if (!takeValue(argc, argv, i, value, error)) return false;
            // Chooses the field that gets the value; only --frame-hashes reaches the last branch.
            std::string &target = arg == "--data"         ? options.dataPath
                                  : arg == "--screenshot" ? options.screenshotPath
                                  : arg == "--input"      ? options.inputPath
                                                          : options.frameHashPath;
            target = value;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

std::string playerUsage(const char *program) {
    return std::string("usage: ") + (program ? program : "tessary") +
           " [--data PATH] [--headless] [--frames N] [--fixed-clock] [--screenshot PATH]"
           " [--frame-hashes PATH] [--input PATH] [GAME_FILE]";
}

}  // namespace tessary
