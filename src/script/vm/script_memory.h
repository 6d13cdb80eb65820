#pragma once
// The script address space: every address a script sees is a 32-bit offset into one reserved region.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tessary {

class ScriptMemory {
public:
    // Fixed layout: a never-mapped null area, the global cells, the local stack, the stack of local
    // aggregates, then the heap.
    static constexpr uint32_t kNullAreaEnd = 0x10000;
    static constexpr uint32_t kGlobalCellsStart = kNullAreaEnd;
    static constexpr uint32_t kGlobalCellsBytes = 16u << 20;
    static constexpr uint32_t kLocalStackStart = kGlobalCellsStart + kGlobalCellsBytes;
    static constexpr uint32_t kLocalStackBytes = 64u << 20;
    static constexpr uint32_t kAggregateStackStart = kLocalStackStart + kLocalStackBytes;
    static constexpr uint32_t kAggregateStackBytes = 128u << 20;
    static constexpr uint32_t kHeapStart = kAggregateStackStart + kAggregateStackBytes;
    static constexpr uint32_t kHeapLimit = 0xFFF00000u;

    ScriptMemory();
    ~ScriptMemory();
    ScriptMemory(const ScriptMemory &) = delete;
    ScriptMemory &operator=(const ScriptMemory &) = delete;

    bool valid() const { return base_ != nullptr; }

    // Zero-filled block of at least one byte; 0 when the address space is exhausted.
    uint32_t allocate(uint32_t size);
    // Releases a block returned by allocate; anything else is ignored.
    void release(uint32_t address);
    // Size of a live block starting at address, or 0.
    uint32_t blockSize(uint32_t address) const;

    // True when [address, address + length) lies inside memory a script may touch.
    bool accessible(uint32_t address, uint32_t length) const {
        return address >= kNullAreaEnd && uint64_t(address) + length <= committedEnd_;
    }
    // The one way host code turns a script address into a pointer: null when the range is not accessible.
    void *at(uint32_t address, uint32_t length) { return accessible(address, length) ? base_ + address : nullptr; }
    template <typename T>
    T *as(uint32_t address) {
        return static_cast<T *>(at(address, sizeof(T)));
    }

    // Unchecked translation for the virtual machine, which has already checked the range.
    unsigned char *raw(uint32_t address) const { return base_ + address; }
    unsigned char *base() const { return base_; }
    uint32_t committedEnd() const { return committedEnd_; }

    uint64_t bytesInUse() const { return bytesInUse_; }

private:
    static uint32_t sizeClassOf(uint32_t size, uint32_t &rounded);
    bool commitTo(uint64_t end);

    unsigned char *base_ = nullptr;
    uint32_t committedEnd_ = 0;
    uint32_t heapTop_ = kHeapStart;
    uint64_t bytesInUse_ = 0;
    std::vector<std::vector<uint32_t>> freeLists_;
    // Block sizes are kept outside script memory, so a script cannot corrupt the allocator.
    std::unordered_map<uint32_t, uint32_t> liveBlocks_;
};

}  // namespace tessary
