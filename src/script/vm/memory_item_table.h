#pragma once
// Every block the engine hands out in script memory, with what it is for and when it was made.

#include "script/vm/script_memory.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessary {

class MemoryItemTable {
public:
    static constexpr int kBuckets = 203;
    static constexpr size_t kGrowth = 10;

    enum Tag : uint8_t {
        kPermanent = 1,      // interned strings, host records: never rolled back
        kUnitTemporary = 2,  // freed when the unit that made it has run
        kGlobalStorage = 3,  // aggregates of file-scope variables and statics
        kCodeOwned = 4,      // string literals and statics of a function body
        kScriptHeap = 5,     // blocks a script allocated itself
    };

    struct Item {
        uint32_t size = 0;
        uint32_t address = 0;
        uint8_t tag = 0;
        const char *file = "";
        int32_t line = 0;
        uint64_t sequence = 0;
    };

    explicit MemoryItemTable(ScriptMemory &memory) : memory_(memory) {}

    // A zero-filled block recorded under the tag; 0 when script memory is exhausted.
    uint32_t allocate(uint32_t size, uint8_t tag, const char *file = "", int32_t line = 0);
    bool release(uint32_t address);
    const Item *find(uint32_t address) const;
    const Item *findBySequence(uint64_t sequence) const;
    void retag(uint32_t address, uint8_t tag);

    uint64_t mark() const { return sequence_; }
    // Releases every block made at or after the mark that is not permanent.
    void rollBack(uint64_t mark);
    void releaseTagged(uint8_t tag);
    void forEach(const std::function<void(const Item &)> &fn) const;

    uint64_t totalBytes() const { return totalBytes_; }
    uint64_t totalItems() const { return totalItems_; }

private:
    std::vector<Item> &bucketOf(uint32_t address) { return buckets_[address % kBuckets]; }

    ScriptMemory &memory_;
    std::vector<Item> buckets_[kBuckets];
    uint64_t sequence_ = 1;
    uint64_t totalBytes_ = 0;
    uint64_t totalItems_ = 0;
};

}  // namespace tessary
