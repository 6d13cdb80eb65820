#pragma once
// File names as the game data writes them (backslashes, Windows letter case) and as the disk has them.

#include <string>

#include "data/rt_string.h"

namespace tessary {

// Every '/' becomes '\', and a run of separators becomes one backslash.
RtString normalizePath(const RtString &path);

// The name to open on disk for a game's file name: backslashes become '/', and when no file of that
// exact name exists, each part of the path that has no exact match takes the one directory entry
// whose name differs only in letter case (games were written against a case-insensitive file
// system). A part without such an entry, or with several, is kept as it was given.
std::string diskPath(const char *path);

}  // namespace tessary
