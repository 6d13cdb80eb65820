#include "data/decompress.h"

#include <lzo/lzo1x.h>
#include <ucl/ucl.h>

#include <cstring>

#include "data/owned_memory_stream.h"
#include "data/stream.h"

namespace tessary {

DecompressMethod decompressMethodForVersion(int version) {
    if (version < 19) return DecompressMethod::LegacyArithmetic;
    if (version == 19) return DecompressMethod::Lzo1x;
    return DecompressMethod::Nrv2b;
}

namespace {

constexpr size_t kReusedSourceSize = size_t(1) << 20;

// One input buffer per thread for the common small blocks, freed when the thread ends.
uint8_t *reusedSourceBuffer() {
    thread_local struct Holder {
        uint8_t *block = allocateBlock(kReusedSourceSize);
        ~Holder() { freeBlock(block); }
    } holder;
    return holder.block;
}

// libucl's safe decoder may read one byte past the end of its input before it notices the end, so
// the input is handed over in a copy with a spare byte.
class PaddedSource {
public:
    PaddedSource(const uint8_t *source, uint32_t size) {
        size_t needed = size_t(size) + 1;
        data_ = needed <= kReusedSourceSize ? reusedSourceBuffer() : (owned_ = allocateBlock(needed));
        if (!data_) return;
        std::memcpy(data_, source, size);
        data_[size] = 0;
    }
    ~PaddedSource() { freeBlock(owned_); }
    PaddedSource(const PaddedSource &) = delete;
    PaddedSource &operator=(const PaddedSource &) = delete;
    const uint8_t *data() const { return data_; }

private:
    uint8_t *data_ = nullptr;
    uint8_t *owned_ = nullptr;
};

bool nrv2bDecompress(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize) {
    // Initialised once; when the library refuses, nothing is ever expanded with it.
    static const bool ready = ucl_init() == UCL_E_OK;
    if (!ready || sourceSize == 0) return false;
    PaddedSource padded(source, sourceSize);
    if (!padded.data()) return false;
    ucl_uint produced = rawSize;
    int rc = ucl_nrv2b_decompress_safe_8(padded.data(), sourceSize, destination, &produced, nullptr);
    return rc == UCL_E_OK && produced == rawSize;
}

bool lzoDecompress(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize) {
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready) return false;
    lzo_uint produced = rawSize;
    int rc = lzo1x_decompress_safe(source, sourceSize, destination, &produced, nullptr);
    return rc == LZO_E_OK && produced == rawSize;
}

}  // namespace

bool decompressBlockUpTo(DecompressMethod method, const uint8_t *source, uint32_t sourceSize, uint8_t *destination,
                         uint32_t capacity, uint32_t &produced) {
    produced = 0;
    if (!destination || !source || sourceSize == 0 || capacity == 0) return false;
    switch (method) {
    case DecompressMethod::Nrv2b: {
        static const bool ready = ucl_init() == UCL_E_OK;
        PaddedSource padded(source, sourceSize);
        if (!ready || !padded.data()) return false;
        ucl_uint out = capacity;
        if (ucl_nrv2b_decompress_safe_8(padded.data(), sourceSize, destination, &out, nullptr) != UCL_E_OK)
            return false;
        produced = uint32_t(out);
        return true;
    }
    case DecompressMethod::Lzo1x: {
        static const bool ready = lzo_init() == LZO_E_OK;
        if (!ready) return false;
        lzo_uint out = capacity;
        if (lzo1x_decompress_safe(source, sourceSize, destination, &out, nullptr) != LZO_E_OK) return false;
        produced = uint32_t(out);
        return true;
    }
    case DecompressMethod::LegacyArithmetic:
        // This method has no end mark: it decodes until the output is full or the input runs out.
        produced = legacyArithmeticDecode(source, sourceSize, destination, capacity);
        return produced > 0;
    }
    return false;
}

bool decompressBlockWith(DecompressMethod method, const uint8_t *source, uint32_t sourceSize, uint8_t *destination,
                         uint32_t rawSize) {
    if (rawSize == 0) return true;
    if (!destination || (!source && sourceSize > 0)) return false;
    switch (method) {
    case DecompressMethod::Nrv2b: return nrv2bDecompress(source, sourceSize, destination, rawSize);
    case DecompressMethod::Lzo1x: return lzoDecompress(source, sourceSize, destination, rawSize);
    case DecompressMethod::LegacyArithmetic:
        // A failed block is thrown away whole, so what it left in the destination does not matter:
        // the work stays bounded by what the input encodes, not by the size it claims.
        return legacyArithmeticDecode(source, sourceSize, destination, rawSize) == rawSize;
    }
    return false;
}

bool decompressBlock(const uint8_t *source, uint32_t sourceSize, uint8_t *destination, uint32_t rawSize,
                     bool useFormatRule) {
    DecompressMethod method =
        useFormatRule ? decompressMethodForVersion(storedStringState().gameFormatVersion) : DecompressMethod::Nrv2b;
    return decompressBlockWith(method, source, sourceSize, destination, rawSize);
}

}  // namespace tessary
