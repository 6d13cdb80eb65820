#include "data/data_file.h"

#include <cstdio>
#include <cstring>

#include "data/embedded_file.h"
#include "data/path.h"

namespace tessary {

// Opens files by name for the player, preferring a registered embedded file for modes beginning
// "rb" and otherwise wrapping a C stdio file in an SDL stream.
SDL_RWops *openDiskFile(const char *path, const char *mode) {
    if (!path || !mode) return nullptr;
    std::FILE *file = std::fopen(diskPath(path).c_str(), mode);
    if (!file) return nullptr;
    SDL_RWops *rw = SDL_RWFromFP(file, 1);
    // The wrapper takes over closing the file only once it exists, so a failed wrap closes the
    // file here.
    if (!rw) std::fclose(file);
    return rw;
}

SDL_RWops *openDataFile(const char *path, const char *mode) {
    if (!path || !mode) {
        SDL_SetError("Couldn't open %s", path ? path : "(null)");
        return nullptr;
    }
    RtString normalized = normalizePath(RtString(path));
    if (std::strncmp(mode, "rb", 2) == 0) {
        if (SDL_RWops *embedded = openEmbeddedFile(normalized.c_str())) return embedded;
    }
    if (SDL_RWops *rw = openDiskFile(normalized.c_str(), mode)) return rw;
    SDL_SetError("Couldn't open %s", path);
    return nullptr;
}

}  // namespace tessary
