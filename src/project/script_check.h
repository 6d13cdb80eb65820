#pragma once
// Compiles the game's global code with the game's own script engine while packing, so that a
// script that does not compile fails the pack with its file and line.

#include <string>
#include <vector>

#include "project/game_build.h"
#include "project/project_error.h"

namespace tessary {

// Compiles every global code item in order, after declaring the game variables as the player does.
// Warnings go to `notes` as "FILE:LINE: warning: ..." lines. A call to a function nothing declares
// is taken as a call into the game (not bound while packing), named in one more note.
// With `keepFailingScripts` a script that draws a message stays in the game (the player never runs
// it) and its message becomes a note.
[[nodiscard]] bool checkGlobalCode(const GameBuild &build, std::vector<std::string> &notes, ProjectError &error,
                                   bool keepFailingScripts = false);

}  // namespace tessary
