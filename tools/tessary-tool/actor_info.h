#pragma once
// The stored actors of a game file as JSON: name, kind, start position, parent, animations, paths.

#include <SDL/SDL.h>

#include <nlohmann/json.hpp>

#include "data/game_file_format.h"

namespace tessary::tool {

// One entry per actor index key, read at its position; a record that cannot be read gives "error".
nlohmann::ordered_json actorsJson(SDL_RWops *stream, const GameFileContents &contents);

}  // namespace tessary::tool
