#pragma once
// Sound files as a container stores them: an 8-byte header and the bytes, compressed or not.

#include <SDL/SDL.h>

#include "data/rt_string.h"

namespace tessary {

// A stream positioned at the unpacked file's bytes. In an embedded game (`embedded`) a file found
// among the container's entries is a packed block: a compressed one is expanded into memory that the
// stream frees when it is closed; an uncompressed one is the entry's stream itself, just past the
// header. Files on disk, and every file outside an embedded game, are opened as they are. Null when
// the file is missing, or an entry is truncated or does not expand.
SDL_RWops *openPackedFile(const char *path, bool embedded);
inline SDL_RWops *openPackedFile(const RtString &path, bool embedded) { return openPackedFile(path.c_str(), embedded); }

}  // namespace tessary
