#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "data/block_pool.h"

namespace tessary {
namespace {

struct Held {
    uint8_t *memory;
    size_t size;
    uint8_t fill;
};

// Every live block still holds what was written into it, and no two live blocks share a byte.
void expectIntactAndApart(std::vector<Held> held) {
    for (const Held &h : held)
        for (size_t i = 0; i < h.size; ++i) ASSERT_EQ(h.memory[i], h.fill) << "block of " << h.size << " overwritten";
    std::sort(held.begin(), held.end(), [](const Held &a, const Held &b) { return a.memory < b.memory; });
    for (size_t i = 1; i < held.size(); ++i)
        ASSERT_GE(held[i].memory, held[i - 1].memory + held[i - 1].size) << "blocks overlap";
}

// Random sizes on both sides of the largest pooled size, freed and reused in random order across
// several 2 MB blocks.
TEST(BlockPool, BlocksStayApartAndKeepTheirContentsThroughReuse) {
    std::mt19937 random{17};
    std::vector<Held> held;
    for (int step = 0; step < 20000; ++step) {
        if (!held.empty() && random() % 3 == 0) {
            size_t at = random() % held.size();
            block_pool::release(held[at].memory, held[at].size);
            held[at] = held.back();
            held.pop_back();
            continue;
        }
        size_t size = 1 + random() % 5000;
        auto *memory = static_cast<uint8_t *>(block_pool::allocate(size));
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % alignof(std::max_align_t), 0u);
        uint8_t fill = uint8_t(step);
        std::memset(memory, fill, size);
        held.push_back({memory, size, fill});
        if (step % 2000 == 0) expectIntactAndApart(held);
    }
    expectIntactAndApart(held);
    for (const Held &h : held) block_pool::release(h.memory, h.size);
    block_pool::release(nullptr, 8);
}

// Objects made one after the other after many were freed in any order lie at rising addresses, so
// that walks in making order read memory forwards.
TEST(BlockPool, FreedMemoryIsReusedLowestAddressFirst) {
    if (!block_pool::pooling()) GTEST_SKIP() << "sanitizer build: plain allocation";
    constexpr size_t kSize = 1336;
    std::vector<void *> blocks(3000);
    for (void *&b : blocks) b = block_pool::allocate(kSize);
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937{5});
    for (void *b : blocks) block_pool::release(b, kSize);
    std::vector<void *> again(blocks.size());
    for (void *&b : again) b = block_pool::allocate(kSize);
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), std::less<>()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(again.front()) % 64, 0u) << "whole cache lines";
    for (void *b : again) block_pool::release(b, kSize);
}

}  // namespace
}  // namespace tessary
