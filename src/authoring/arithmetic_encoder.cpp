#include "authoring/arithmetic_encoder.h"

#include "data/arithmetic_model.h"

namespace tessary {

namespace {

using namespace arithmetic;

// Mirrors the decoder's interval arithmetic and emits the code bits, most significant first.
class IntervalEncoder {
public:
    void encode(int bit, int context) {
        uint64_t threshold = model_.threshold(low_, high_, context);
        if (bit)
            low_ = threshold;
        else
            high_ = threshold - 1;
        for (;;) {
            if (high_ < kHalf) {
                emit(0);
            } else if (low_ >= kHalf) {
                emit(1);
                low_ -= kHalf, high_ -= kHalf;
            } else if (low_ >= kQuarter && high_ < kThreeQuarters) {
                ++pending_;
                low_ -= kQuarter, high_ -= kQuarter;
            } else {
                break;
            }
            low_ = 2 * low_;
            high_ = 2 * high_ + 1;
        }
        model_.count(bit, context);
    }

    // Picks the highest point of the final interval: its 62-bit window is `high`, and one more set
    // bit past the window keeps the decoder from seeing the end of its input while it still decodes.
    std::vector<uint8_t> finish() {
        for (int i = 61; i >= 0; --i) {
            int bit = int((high_ >> i) & 1);
            if (i == 61)
                emit(bit);
            else
                bits_.push_back(uint8_t(bit));
        }
        bits_.push_back(1);
        return std::move(bits_);
    }

private:
    void emit(int bit) {
        bits_.push_back(uint8_t(bit));
        for (; pending_ > 0; --pending_) bits_.push_back(uint8_t(!bit));
    }

    uint64_t low_ = kHalf - 1;
    uint64_t high_ = kTop;
    uint64_t pending_ = 0;
    BitContexts model_;
    std::vector<uint8_t> bits_;
};

// The decoder reads each stored byte plus one plus the carry, least significant bit first, and ends
// at the last set bit. So the code bits, read as a little-endian number T, are stored as
// T - 0x0101...01 over the one byte count n with 0x01..01 (n bytes) <= T < 0x01..01 (n + 1 bytes).
std::vector<uint8_t> storeCodeBits(const std::vector<uint8_t> &bits) {
    std::vector<uint8_t> value((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) value[i / 8] |= uint8_t(1u << (i % 8));
    while (!value.empty() && value.back() == 0) value.pop_back();
    if (value.empty()) return {};

    size_t m = value.size();
    bool atLeastOnes = true;  // T >= 0x01..01 over m bytes?
    for (size_t i = m; i-- > 0;) {
        if (value[i] != 1) {
            atLeastOnes = value[i] > 1;
            break;
        }
    }
    size_t n = atLeastOnes ? m : m - 1;
    std::vector<uint8_t> stored(m);
    int borrow = 0;
    for (size_t i = 0; i < m; ++i) {
        int digit = int(value[i]) - (i < n ? 1 : 0) - borrow;
        borrow = digit < 0;
        stored[i] = uint8_t(digit + (borrow ? 256 : 0));
    }
    stored.resize(n);
    return stored;
}

}  // namespace

bool legacyArithmeticEncode(std::span<const uint8_t> data, std::vector<uint8_t> &encoded) {
    encoded.clear();
    if (data.empty()) return true;
    auto dataBit = [&](size_t k) { return int((data[k / 8] >> (7 - k % 8)) & 1); };

    // The first bit is carried by the top code bit; the rest are coded relative to it.
    int first = dataBit(0);
    int inversion = !first;
    IntervalEncoder coder;
    int context = kFirstContext;
    for (size_t k = 1; k < data.size() * 8; ++k) {
        int out = dataBit(k);
        coder.encode(out ^ inversion, context);
        context = nextContext(context, out);
    }
    std::vector<uint8_t> bits = coder.finish();
    // The decoder treats every code as starting with a set bit; a point below one half is unreachable.
    if (bits[0] != 1) return false;
    bits[0] = uint8_t(first);
    encoded = storeCodeBits(bits);
    return true;
}

}  // namespace tessary
