#pragma once
// Little-endian primitives over SDL streams, and the stored-string format names are kept in.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/rt_string.h"

namespace tessary {

uint8_t readU8(SDL_RWops *stream);
uint16_t readU16(SDL_RWops *stream);
uint32_t readU32(SDL_RWops *stream);
// The little-endian value at `bytes`, for records read into memory whole.
inline uint32_t u32At(const uint8_t *bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
// An IEEE double stored as its eight little-endian bytes.
double readF64(SDL_RWops *stream);
// Reads up to `count` bytes; a short read leaves the rest of `out` zero. Returns the bytes read.
size_t readBytes(SDL_RWops *stream, void *out, size_t count);
void writeU8(SDL_RWops *stream, uint8_t value);
void writeU16(SDL_RWops *stream, uint16_t value);
void writeU32(SDL_RWops *stream, uint32_t value);
void writeF64(SDL_RWops *stream, double value);

// The process-wide state that decides how stored strings are laid out. The loaders set it
// before they read names; everything read later keeps using it.
struct StoredStringState {
    bool lengthPrefixed = false;
    bool scrambled = false;
    int archiveFormatIndex = 0;  // 0..5, from the resource archive's version text
    int gameFormatVersion = 0;   // version of the game file being read; 0 while the archive is read
};
StoredStringState &storedStringState();
void setNameMode(bool lengthPrefixed);

RtString readStoredString(SDL_RWops *stream);
void writeStoredString(SDL_RWops *stream, const RtString &text);
// A zero-terminated byte string, or a stored string when names are length-prefixed.
RtString readName(SDL_RWops *stream);

// The running exclusive-or chain that hides stored names; K is the same for both widths.
void scrambleBytes(uint8_t *chars, size_t count);
void unscrambleBytes(uint8_t *chars, size_t count);
void scrambleUnits(uint16_t *chars, size_t count);
void unscrambleUnits(uint16_t *chars, size_t count);

// An SDL stream over a growable in-memory buffer, for writers and tests.
class MemoryWriteStream {
public:
    MemoryWriteStream();
    ~MemoryWriteStream();
    MemoryWriteStream(const MemoryWriteStream &) = delete;
    MemoryWriteStream &operator=(const MemoryWriteStream &) = delete;
    SDL_RWops *rw() { return rw_; }
    const std::vector<uint8_t> &bytes() const { return bytes_; }
    std::vector<uint8_t> take();

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    SDL_RWops *rw_;
    friend struct MemoryWriteStreamOps;
};

// Owns an SDL stream and closes it when it goes out of scope.
struct RWopsCloser {
    void operator()(SDL_RWops *rw) const {
        if (rw) SDL_RWclose(rw);
    }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsCloser>;

}  // namespace tessary
