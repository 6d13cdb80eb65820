#pragma once
// The one block decompressor: every compressed block of the game data goes through here.

#include <cstdint>

namespace tessary {

// The largest block the player expands: a size read from a file above this is corrupt data, not a
// request to allocate it.
// The fuzz build lowers it, so that inputs claiming huge blocks cost less time per run.
#ifdef TESSARY_MAX_EXPANDED_BLOCK
constexpr uint32_t kMaxExpandedBlock = TESSARY_MAX_EXPANDED_BLOCK;
#else
constexpr uint32_t kMaxExpandedBlock = 256u << 20;
#endif

enum class DecompressMethod { LegacyArithmetic, Lzo1x, Nrv2b };

// The method a game of format version `version` stores its blocks with.
DecompressMethod decompressMethodForVersion(int version);

// Fills `destination` with `rawSize` bytes expanded from `source`. With `useFormatRule` the method
// follows the loaded game's format version (the one published in the stored-string state);
// without it the block is NRV2B. True only when exactly `rawSize` bytes came out: corrupt input
// that expands short, long or not at all is a failure, never an overrun.
bool decompressBlock(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize,
                     bool useFormatRule);
bool decompressBlockWith(DecompressMethod method, const uint8_t *source, uint32_t sourceSize, uint8_t *destination,
                         uint32_t rawSize);

// Expands `source` into at most `capacity` bytes and says how many came out in `produced`. For
// records whose stored form does not give their expanded size: output that would pass `capacity`,
// or that does not decode, is a failure and nothing beyond `capacity` is ever written.
bool decompressBlockUpTo(DecompressMethod method, const uint8_t *source, uint32_t sourceSize, uint8_t *destination,
                         uint32_t capacity, uint32_t &produced);

// The adaptive binary arithmetic decoder of the oldest formats. Returns the bytes written (at most
// `rawSize`); a stream that ends early writes fewer.
uint32_t legacyArithmeticDecode(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize);

}  // namespace tessary
