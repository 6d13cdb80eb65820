#pragma once
// Saving and loading a group of the game's variables by name, to a file beside the program.

#include <string>

#include "data/rt_string.h"

namespace tessary {

class GameServices;

// The file a game's name stands for: the name's last part (either separator), in the program's
// directory. Empty when the name has no usable last part.
std::string savedVariablesPath(const RtString &programDirectory, const RtString &file);

// Merges the current values of the group's variables into the file: entries of other groups and of
// variables this game lacks stay as they were. Nothing is written when the result would be empty
// or too long, or when a file there is not a saved-variables file.
void saveVars(GameServices &game, const RtString &programDirectory, const RtString &file, const RtString &group);
// Copies each entry into the game variable of the same name, type, array size and size whose
// group is `group`; everything else in the file is passed over. A damaged file changes nothing.
void loadVars(GameServices &game, const RtString &programDirectory, const RtString &file, const RtString &group);

}  // namespace tessary
