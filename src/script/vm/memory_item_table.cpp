/*
 * Records each block taken from script memory in one of kBuckets buckets, chosen by address modulo
 * kBuckets. Each record holds the block's tag, its origin and a sequence number that rises by one
 * per allocation. mark and rollBack use those numbers to free everything made after a point, while
 * releaseTagged frees by purpose. release drops the record and also returns the block to
 * ScriptMemory.
 */
#include "script/vm/memory_item_table.h"

namespace tessary {

uint32_t MemoryItemTable::allocate(uint32_t size, uint8_t tag, const char *file, int32_t line) {
    // A zero-size request still takes one byte so it gets its own address, but the record and the
    // totals count 0 bytes.
    uint32_t address = memory_.allocate(size == 0 ? 1 : size);
    if (address == 0) return 0;
    auto &bucket = bucketOf(address);
    // Grows by kGrowth slots at a time rather than doubling, keeping the slack in each bucket
    // small.
    if (bucket.size() == bucket.capacity()) bucket.reserve(bucket.size() + kGrowth);
    Item item;
    item.size = size;
    item.address = address;
    item.tag = tag;
    item.file = file ? file : "";
    item.line = line;
    item.sequence = sequence_++;
    bucket.push_back(item);
    totalBytes_ += size;
    ++totalItems_;
    return address;
}

bool MemoryItemTable::release(uint32_t address) {
    auto &bucket = bucketOf(address);
    for (size_t i = 0; i < bucket.size(); ++i)
        if (bucket[i].address == address) {
            totalBytes_ -= bucket[i].size;
            --totalItems_;
            // Swap-with-last removal: order inside a bucket is not kept, and a pointer returned by
            // find may afterwards refer to a different item.
            bucket[i] = bucket.back();
            bucket.pop_back();
            memory_.release(address);
            return true;
        }
    // An address that is not recorded here leaves script memory untouched.
    return false;
}

const MemoryItemTable::Item *MemoryItemTable::find(uint32_t address) const {
    for (const auto &item : buckets_[address % kBuckets])
        if (item.address == address) return &item;
    return nullptr;
}

// Scans every bucket, since sequence numbers are not indexed.
const MemoryItemTable::Item *MemoryItemTable::findBySequence(uint64_t sequence) const {
    for (const auto &bucket : buckets_)
        for (const auto &item : bucket)
            if (item.sequence == sequence) return &item;
    return nullptr;
}

void MemoryItemTable::retag(uint32_t address, uint8_t tag) {
    for (auto &item : bucketOf(address))
        if (item.address == address) item.tag = tag;
}

void MemoryItemTable::rollBack(uint64_t mark) {
    std::vector<uint32_t> doomed;
    // Addresses are collected first because release edits the buckets that forEach is walking.
    forEach([&](const Item &item) {
        if (item.sequence >= mark && item.tag != kPermanent) doomed.push_back(item.address);
    });
    for (uint32_t address : doomed) release(address);
}

void MemoryItemTable::releaseTagged(uint8_t tag) {
    std::vector<uint32_t> doomed;
    forEach([&](const Item &item) {
        if (item.tag == tag) doomed.push_back(item.address);
    });
    for (uint32_t address : doomed) release(address);
}

void MemoryItemTable::forEach(const std::function<void(const Item &)> &fn) const {
    for (const auto &bucket : buckets_)
        for (const auto &item : bucket) fn(item);
}

}  // namespace tessary
