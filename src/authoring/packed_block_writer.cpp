/*
 * Compresses a byte block with one of three methods and wraps the result in the packed-block form.
 * compressBlock sends the bytes to the NRV2B writer, the LZO1X-999 helper below or the legacy
 * arithmetic encoder. packBlock calls compressBlock and keeps whichever is shorter, the compressed
 * or the raw bytes, behind two little-endian 32-bit sizes. When compression fails or does not
 * shrink the data, the stored size equals the raw size and the raw bytes follow.
 */
#include "authoring/packed_block_writer.h"

#include <lzo/lzo1x.h>

#include "authoring/arithmetic_encoder.h"
#include "authoring/nrv2b_compress.h"

namespace tessary {

namespace {

bool compressLzo(std::span<const uint8_t> raw, std::vector<uint8_t> &out) {
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready) return false;
    // LZO1X-999 needs a scratch buffer of this size while it compresses.
    std::vector<uint8_t> work(LZO1X_999_MEM_COMPRESS);
    // The documented worst case for incompressible input.
    out.resize(raw.size() + raw.size() / 16 + 64 + 3);
    // `produced` goes in as the buffer's capacity and comes back as the compressed length.
    lzo_uint produced = out.size();
    if (lzo1x_999_compress(raw.data(), raw.size(), out.data(), &produced, work.data()) != LZO_E_OK) return false;
    out.resize(produced);
    return true;
}

void putU32(std::vector<uint8_t> &out, uint32_t value) {
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

bool compressBlock(DecompressMethod method, std::span<const uint8_t> raw, std::vector<uint8_t> &compressed) {
    compressed.clear();
    // Empty input gives empty output and still counts as success.
    if (raw.empty()) return true;
    switch (method) {
    case DecompressMethod::Nrv2b: compressed = compressNrv2b(raw); return !compressed.empty();
    case DecompressMethod::Lzo1x: return compressLzo(raw, compressed);
    case DecompressMethod::LegacyArithmetic: return legacyArithmeticEncode(raw, compressed);
    }
    // Reached only for a method value outside the three enumerators.
    return false;
}

std::vector<uint8_t> packBlock(std::span<const uint8_t> raw, DecompressMethod method) {
    std::vector<uint8_t> compressed;
    // Example: 1000 raw bytes that compress to 1000 or more are stored as they are, with both
    // sizes 1000.
    bool smaller = compressBlock(method, raw, compressed) && compressed.size() < raw.size();
    std::span<const uint8_t> data = smaller ? std::span<const uint8_t>(compressed) : raw;
    std::vector<uint8_t> out;
    out.reserve(8 + data.size());
    putU32(out, uint32_t(raw.size()));
    putU32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace tessary
