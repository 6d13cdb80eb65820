#pragma once
// The one way the player opens a file by name: embedded files first, then the disk.

#include <SDL/SDL.h>

#include "data/rt_string.h"

namespace tessary {

// For a mode beginning "rb", an embedded file of that name (either separator) wins over the disk.
// Otherwise the file is opened on disk (see diskPath). Null, with the SDL error "Couldn't open %s",
// when neither exists.
SDL_RWops *openDataFile(const char *path, const char *mode);
inline SDL_RWops *openDataFile(const RtString &path, const char *mode) { return openDataFile(path.c_str(), mode); }

// Only the disk, with the same name handling; no SDL error is set on failure.
SDL_RWops *openDiskFile(const char *path, const char *mode);

}  // namespace tessary
