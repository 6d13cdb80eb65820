/*
 * Backs a read-only SDL_RWops with a malloc'd block and a cursor kept in a heap record reached
 * through the RWops's data slot. Seek and read move the cursor within the block. Close releases
 * the block, the record and the RWops together, so the stream must be closed exactly once and the
 * block never freed by the caller.
 */
#include "data/owned_memory_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tessary {

// Zero-byte requests ask for one byte, so that a null result only means the memory was not there.
uint8_t *allocateBlock(size_t size) { return static_cast<uint8_t *>(std::malloc(size ? size : 1)); }

void freeBlock(uint8_t *block) { std::free(block); }

namespace {

struct OwnedMemory {
    uint8_t *block;
    size_t size;
    size_t position;
};

OwnedMemory *memoryOf(SDL_RWops *rw) { return static_cast<OwnedMemory *>(rw->hidden.unknown.data1); }

int seekMemory(SDL_RWops *rw, int offset, int whence) {
    OwnedMemory *m = memoryOf(rw);
    int64_t base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? int64_t(m->position) : int64_t(m->size);
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) {
        SDL_SetError("Unknown value for 'whence'");
        return -1;
    }
    // Targets outside the block are clamped rather than refused: seeking to -5 lands on 0, and
    // seeking past the end lands on the size.
    m->position = size_t(std::clamp<int64_t>(base + offset, 0, int64_t(m->size)));
    return int(m->position);
}

int readMemory(SDL_RWops *rw, void *out, int size, int maxnum) {
    OwnedMemory *m = memoryOf(rw);
    if (size <= 0 || maxnum <= 0) return 0;
    size_t count = std::min((m->size - m->position) / size_t(size), size_t(maxnum));
    std::memcpy(out, m->block + m->position, count * size_t(size));
    m->position += count * size_t(size);
    return int(count);
}

int writeMemory(SDL_RWops *, const void *, int, int) { return 0; }

int closeMemory(SDL_RWops *rw) {
    OwnedMemory *m = memoryOf(rw);
    freeBlock(m->block);
    delete m;
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

SDL_RWops *openOwnedMemoryStream(uint8_t *block, size_t size) {
    SDL_RWops *rw = SDL_AllocRW();
    auto *memory = new (std::nothrow) OwnedMemory{block, size, 0};
    if (!rw || !memory) {
        if (rw) SDL_FreeRW(rw);
        delete memory;
        freeBlock(block);
        return nullptr;
    }
    rw->seek = seekMemory;
    rw->read = readMemory;
    rw->write = writeMemory;
    rw->close = closeMemory;
    rw->hidden.unknown.data1 = memory;
    return rw;
}

}  // namespace tessary
