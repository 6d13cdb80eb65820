#pragma once

#include "data/rt_string.h"

namespace tessary {

// Splits a program or game path into its file name and its directory. A path that starts with
// "data" lives in the game's data folder.
void splitProgramPath(const RtString &path, RtString &name, RtString &directory, const RtString &gameDirectory);

// The program directory anchored at the directory the player started in, so that the files beside
// the program (its game, saved variables) are still found once a game has changed the working
// directory. Absolute paths stay as they are.
RtString anchorProgramDirectory(const RtString &directory, const RtString &startDirectory);

}  // namespace tessary
