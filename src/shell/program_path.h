#pragma once

#include "data/rt_string.h"

namespace tessary {

// Splits a program or game path into its file name and its directory. A path that starts with
// "data" lives in the game's data folder.
void splitProgramPath(const RtString &path, RtString &name, RtString &directory, const RtString &gameDirectory);

}  // namespace tessary
