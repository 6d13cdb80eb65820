#include "data/keyed_table.h"

#include <algorithm>
#include <array>

namespace tessary {

namespace {

constexpr bool isPrime(uint32_t n) {
    if (n < 2) return false;
    for (uint32_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

constexpr uint32_t nextPrime(uint32_t n) {
    while (!isPrime(n)) ++n;
    return n;
}

constexpr size_t kBucketSizes = 1182;
constexpr uint32_t kLargestBucketSize = 299951;

// The small sizes are listed; from 977 on, each entry is the first prime at or above an even
// step of about 255 towards the largest size.
constexpr std::array<uint32_t, kBucketSizes> makeBucketSizes() {
    std::array<uint32_t, kBucketSizes> sizes{31, 137, 257, 389, 523, 661, 823, 977};
    constexpr size_t listed = 8;
    constexpr uint32_t from = 977;
    for (size_t i = listed; i < kBucketSizes; ++i) {
        uint64_t target = from + (uint64_t(i - listed + 1) * (kLargestBucketSize - from)) / (kBucketSizes - listed);
        sizes[i] = nextPrime(uint32_t(target));
    }
    return sizes;
}

const std::array<uint32_t, kBucketSizes> &sizes() {
    static const std::array<uint32_t, kBucketSizes> table = makeBucketSizes();
    return table;
}

}  // namespace

std::span<const uint32_t> bucketSizeTable() { return sizes(); }

uint32_t bucketSizeFor(uint32_t requested) {
    const auto &table = sizes();
    auto it = std::lower_bound(table.begin(), table.end(), requested);
    return it == table.end() ? table.back() : *it;
}

}  // namespace tessary
