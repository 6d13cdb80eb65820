#pragma once
// A read-only SDL stream over a buffer it owns and frees when the stream is closed.

#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>

namespace tessary {

// Allocates `size` bytes without throwing; null when the memory is not there.
uint8_t *allocateBlock(size_t size);
void freeBlock(uint8_t *block);

// Takes `block` (from allocateBlock); closing the stream frees it. Null (and the block freed) when
// the stream cannot be made.
SDL_RWops *openOwnedMemoryStream(uint8_t *block, size_t size);

}  // namespace tessary
