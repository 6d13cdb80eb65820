#pragma once
// A hash map from 64-bit keys to small values in one array (open addressing, linear probing,
// erase by shifting back): a lookup reads one or two cache lines and nothing is allocated until the
// table grows. For the per-event tables that chained maps and trees made slow. The key ~0 is the
// free-slot mark and cannot be stored. Each key sits beside its value, and keys that differ only in
// their lowest two bits get neighbouring homes: actor serials, which count up, are mostly looked up
// in that order, so a walk over many actors reads each line of the table once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tessary {

template <typename Value>
class FlatKeyMap {
public:
    static constexpr uint64_t kFree = ~uint64_t(0);

    Value *find(uint64_t key) {
        if (count_ == 0) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == kFree) return nullptr;
        }
    }
    const Value *find(uint64_t key) const { return const_cast<FlatKeyMap *>(this)->find(key); }
    bool contains(uint64_t key) const { return find(key) != nullptr; }

    // The key's value, made as Value{} when the key was not there (then `added` is true).
    // Pointers to values stay valid until the next insert or erase.
    std::pair<Value *, bool> insert(uint64_t key) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        size_t i = home(key);
        for (; slots_[i].key != kFree; i = (i + 1) & mask_)
            if (slots_[i].key == key) return {&slots_[i].value, false};
        slots_[i] = Slot{key, Value{}};
        ++count_;
        return {&slots_[i].value, true};
    }

    bool erase(uint64_t key) {
        if (count_ == 0) return false;
        size_t hole = home(key);
        for (; slots_[hole].key != key; hole = (hole + 1) & mask_)
            if (slots_[hole].key == kFree) return false;
        // Later entries of the same run move back into the hole unless that would put them before
        // their home slot, so that every lookup still meets its key before a free slot.
        for (size_t j = (hole + 1) & mask_; slots_[j].key != kFree; j = (j + 1) & mask_) {
            if (((j - home(slots_[j].key)) & mask_) < ((j - hole) & mask_)) continue;
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
        slots_[hole] = Slot{kFree, Value{}};
        --count_;
        return true;
    }

    // Keeps the memory: tables emptied every frame do not allocate again.
    void clear() {
        if (count_ == 0) return;
        for (Slot &slot : slots_) slot.key = kFree;
        count_ = 0;
    }
    size_t size() const { return count_; }

    // Calls `visit(key, value)` for every entry, in slot order.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const Slot &slot : slots_)
            if (slot.key != kFree) visit(slot.key, slot.value);
    }

private:
    struct Slot {
        uint64_t key = kFree;
        Value value{};
    };

    // Groups of four keys are spread by a multiplicative hash; within a group, keys keep their order.
    size_t home(uint64_t key) const {
        return size_t(((key >> 2) * 0x9E3779B97F4A7C15ull) >> groupShift_) << 2 | size_t(key & 3);
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        size_t capacity = old.empty() ? 16 : old.size() * 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        groupShift_ = 64 + 2;
        for (size_t c = capacity; c > 1; c >>= 1) --groupShift_;
        count_ = 0;
        for (Slot &slot : old)
            if (slot.key != kFree) *insert(slot.key).first = std::move(slot.value);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
    int groupShift_ = 64;
};

}  // namespace tessary
