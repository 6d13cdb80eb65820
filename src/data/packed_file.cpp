#include "data/packed_file.h"

#include "data/data_file.h"
#include "data/decompress.h"
#include "data/embedded_file.h"
#include "data/owned_memory_stream.h"
#include "data/path.h"
#include "data/stream.h"

namespace tessary {

namespace {

// Bytes left between the stream's position and its end, or -1 when it cannot tell.
int64_t bytesLeft(SDL_RWops *rw) {
    int here = SDL_RWtell(rw);
    int end = SDL_RWseek(rw, 0, RW_SEEK_END);
    if (here < 0 || end < 0 || SDL_RWseek(rw, here, RW_SEEK_SET) != here) return -1;
    return int64_t(end) - here;
}

}  // namespace

SDL_RWops *openPackedFile(const char *path, bool embedded) {
    if (!path) return nullptr;
    // Only the container's own entries are packed: a file on disk beside an embedded game is an
    // ordinary sound file.
    SDL_RWops *rw = embedded ? openEmbeddedFile(normalizePath(RtString(path)).c_str()) : nullptr;
    if (!rw) return openDataFile(path, "rb");
    RWopsPtr file(rw);
    uint8_t header[8];
    if (SDL_RWread(rw, header, 1, 8) != 8) {
        SDL_SetError("Truncated packed file %s", path);
        return nullptr;
    }
    uint32_t rawSize = u32At(header);
    uint32_t storedSize = u32At(header + 4);
    if (storedSize >= rawSize) return file.release();

    if (rawSize > kMaxExpandedBlock || int64_t(storedSize) > bytesLeft(rw)) return nullptr;
    uint8_t *stored = allocateBlock(storedSize);
    uint8_t *unpacked = stored ? allocateBlock(rawSize) : nullptr;
    bool ok = unpacked && readBytes(rw, stored, storedSize) == storedSize &&
              decompressBlock(stored, storedSize, unpacked, rawSize, true);
    freeBlock(stored);
    if (!ok) {
        freeBlock(unpacked);
        return nullptr;
    }
    return openOwnedMemoryStream(unpacked, rawSize);
}

}  // namespace tessary
