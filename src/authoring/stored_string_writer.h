#pragma once
// Names and stored strings as a reader under a given stored-string state expects them: the layout
// (kind byte, 8-bit only or 16-bit only), scrambling and length prefixes of older formats.

#include <SDL/SDL.h>

#include <cstdint>

#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

// The stored-string state a reader has while it reads a game file of `formatVersion` (after an
// archive of `archiveFormatIndex` in a container).
StoredStringState gameStoredStringState(uint32_t formatVersion, int archiveFormatIndex = 0);

void writeStoredStringFor(SDL_RWops *stream, const RtString &text, const StoredStringState &state);
// A stored string when names are length-prefixed, otherwise the bytes and a terminating zero.
void writeNameFor(SDL_RWops *stream, const RtString &text, const StoredStringState &state);

}  // namespace tessary
