#pragma once
// A game file as JSON: versions, settings, variables, timers, global code, regions, actor
// variables and the four name indexes.

#include <SDL/SDL.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace tessary::tool {

// The game file at the stream's position; index positions count from `baseOffset`. A file that
// cannot be read gives its format version and an "error" text.
nlohmann::ordered_json describeGameFile(SDL_RWops *stream, uint32_t baseOffset);

// True when the file exists and is not a container: info then reads it as a stand-alone game file.
bool isStandAloneGameFile(const std::string &path);
// False, with a one-line reason in `error`, when the file cannot be opened or read.
bool describeGameFileAt(const std::string &path, nlohmann::ordered_json &out, std::string &error);

}  // namespace tessary::tool
