#pragma once
// The interval and the adaptive bit model that the legacy arithmetic decoder and its encoder share,
// so that the two cannot drift apart.

#include <cstdint>

namespace tessary::arithmetic {

// The coder's 62-bit window and its halves and quarters.
inline constexpr uint64_t kHalf = uint64_t(1) << 61;
inline constexpr uint64_t kQuarter = uint64_t(1) << 60;
inline constexpr uint64_t kThreeQuarters = uint64_t(3) << 60;
inline constexpr uint64_t kTop = (uint64_t(1) << 62) - 1;
inline constexpr int kContexts = 255;

// Counts of ones and of all bits seen per context: 1 of 2 at the start, 2 of 3 for context 0.
class BitContexts {
public:
    BitContexts() {
        for (int i = 0; i < kContexts; ++i) ones_[i] = 1, totals_[i] = 2;
        ones_[0] = 2, totals_[0] = 3;
    }

    // The point of [low, high] above which a bit of this context is a one.
    uint64_t threshold(uint64_t low, uint64_t high, int context) const {
        uint64_t step = (high - low + 1) / totals_[context];
        return high - step * ones_[context];
    }

    void count(int bit, int context) {
        if (bit) ++ones_[context];
        ++totals_[context];
    }

private:
    uint64_t ones_[kContexts];
    uint64_t totals_[kContexts];
};

// Contexts form a binary tree over the data bits, restarting at the root when it runs out.
inline int nextContext(int context, int dataBit) {
    context = dataBit == 0 ? 2 * context + 1 : 2 * context + 2;
    return context >= kContexts ? 0 : context;
}

// The context of the second data bit; the first is carried by the top code bit.
inline constexpr int kFirstContext = 2;

}  // namespace tessary::arithmetic
