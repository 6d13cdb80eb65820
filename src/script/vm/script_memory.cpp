/*
 * Gives scripts a 32-bit address space inside one host mapping reserved with no access. The null
 * area is never opened, the cell and stack areas are opened in the constructor, and the heap above
 * them is committed in 1 MiB steps as allocate moves heapTop_ up. Block sizes are rounded to size
 * classes. A released block goes on its class's free list and is zeroed when it is reused, and
 * liveBlocks_ records every live block's rounded size for release and blockSize to look up.
 */
#include "script/vm/script_memory.h"

#include <sys/mman.h>
#include <cstring>

namespace tessary {

namespace {
// 4 GiB plus a guard, so that an access of up to 16 bytes at the last address stays inside the mapping.
constexpr size_t kReservation = (size_t(1) << 32) + 0x10000;
constexpr uint32_t kCommitStep = 1u << 20;
constexpr uint32_t kSmallLimit = 4096;
// 256 classes in 16-byte steps cover sizes up to 4096; the 32 extra lists the constructor adds
// hold the power-of-two classes above that.
constexpr uint32_t kSmallClasses = kSmallLimit / 16;
}  // namespace

ScriptMemory::ScriptMemory() {
    void *p = mmap(nullptr, kReservation, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<unsigned char *>(p);
    // The cell areas are made accessible at once: untouched pages cost nothing.
    if (mprotect(base_ + kNullAreaEnd, kHeapStart - kNullAreaEnd, PROT_READ | PROT_WRITE) != 0) {
        munmap(base_, kReservation);
        base_ = nullptr;
        return;
    }
    committedEnd_ = kHeapStart;
    freeLists_.resize(kSmallClasses + 32);
}

ScriptMemory::~ScriptMemory() {
    if (base_) munmap(base_, kReservation);
}

// Example: size 100 rounds to 112, class 6; size 5000 rounds to 8192 (bits 13), class 256. A size
// of zero counts as one byte, so it gets 16. A size above 2^31 reaches bits 32 and returns the
// 0xFFFFFFFF marker, which allocate rejects.
uint32_t ScriptMemory::sizeClassOf(uint32_t size, uint32_t &rounded) {
    if (size == 0) size = 1;
    if (size <= kSmallLimit) {
        rounded = (size + 15) & ~15u;
        return rounded / 16 - 1;
    }
    uint32_t bits = 13;
    while (bits < 32 && (uint64_t(1) << bits) < size) ++bits;
    rounded = bits >= 32 ? 0xFFFFFFFFu : (1u << bits);
    return kSmallClasses + (bits - 13);
}

bool ScriptMemory::commitTo(uint64_t end) {
    if (end <= committedEnd_) return true;
    // Example: an end one byte past a MiB boundary commits up to the next boundary. The cap at
    // kHeapLimit makes target fall below end only when end itself is past the limit.
    uint64_t target = (end + kCommitStep - 1) / kCommitStep * kCommitStep;
    if (target > kHeapLimit) target = kHeapLimit;
    if (target < end) return false;
    if (mprotect(base_ + committedEnd_, target - committedEnd_, PROT_READ | PROT_WRITE) != 0) return false;
    committedEnd_ = uint32_t(target);
    return true;
}

uint32_t ScriptMemory::allocate(uint32_t size) {
    if (!base_) return 0;
    uint32_t rounded = 0;
    uint32_t cls = sizeClassOf(size, rounded);
    if (cls >= freeLists_.size() || rounded == 0xFFFFFFFFu) return 0;
    uint32_t address = 0;
    auto &list = freeLists_[cls];
    if (!list.empty()) {
        address = list.back();
        list.pop_back();
        // Fresh heap comes from never-used anonymous pages, which are already zero, so only reused
        // blocks need clearing.
        std::memset(base_ + address, 0, rounded);
    } else {
        uint64_t end = uint64_t(heapTop_) + rounded;
        if (end > kHeapLimit || !commitTo(end)) return 0;
        address = heapTop_;
        heapTop_ = uint32_t(end);
    }
    liveBlocks_[address] = rounded;
    bytesInUse_ += rounded;
    return address;
}

void ScriptMemory::release(uint32_t address) {
    auto it = liveBlocks_.find(address);
    if (it == liveBlocks_.end()) return;
    uint32_t rounded = it->second;
    uint32_t dummy = 0;
    // rounded is already a class size, so sizeClassOf maps it back to the list the block came
    // from; a second release of the same address finds no entry and is ignored.
    freeLists_[sizeClassOf(rounded, dummy)].push_back(address);
    bytesInUse_ -= rounded;
    liveBlocks_.erase(it);
}

uint32_t ScriptMemory::blockSize(uint32_t address) const {
    auto it = liveBlocks_.find(address);
    return it == liveBlocks_.end() ? 0 : it->second;
}

}  // namespace tessary
