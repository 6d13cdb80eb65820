#pragma once
// A hash map from 64-bit keys to small values in one array (open addressing, linear probing,
// erase by shifting back): a lookup reads one or two cache lines and nothing is allocated until the
// table grows. For the per-event tables that chained maps and trees made slow. The key ~0 is the
// free-slot mark and cannot be stored.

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
            if (keys_[i] == key) return &values_[i];
            if (keys_[i] == kFree) return nullptr;
        }
    }
    const Value *find(uint64_t key) const { return const_cast<FlatKeyMap *>(this)->find(key); }
    bool contains(uint64_t key) const { return find(key) != nullptr; }

    // The key's value, made as Value{} when the key was not there (then `added` is true).
    // Pointers to values stay valid until the next insert or erase.
    std::pair<Value *, bool> insert(uint64_t key) {
        if ((count_ + 1) * 2 > keys_.size()) grow();
        size_t i = home(key);
        for (; keys_[i] != kFree; i = (i + 1) & mask_)
            if (keys_[i] == key) return {&values_[i], false};
        keys_[i] = key;
        values_[i] = Value{};
        ++count_;
        return {&values_[i], true};
    }

    bool erase(uint64_t key) {
        if (count_ == 0) return false;
        size_t hole = home(key);
        for (; keys_[hole] != key; hole = (hole + 1) & mask_)
            if (keys_[hole] == kFree) return false;
        // Later entries of the same run move back into the hole unless that would put them before
        // their home slot, so that every lookup still meets its key before a free slot.
        for (size_t j = (hole + 1) & mask_; keys_[j] != kFree; j = (j + 1) & mask_) {
            if (((j - home(keys_[j])) & mask_) < ((j - hole) & mask_)) continue;
            keys_[hole] = keys_[j];
            values_[hole] = std::move(values_[j]);
            hole = j;
        }
        keys_[hole] = kFree;
        values_[hole] = Value{};
        --count_;
        return true;
    }

    // Keeps the memory: tables emptied every frame do not allocate again.
    void clear() {
        if (count_ == 0) return;
        std::fill(keys_.begin(), keys_.end(), kFree);
        count_ = 0;
    }
    size_t size() const { return count_; }

    // Calls `visit(key, value)` for every entry, in slot order.
    template <class Visit>
    void forEach(Visit visit) const {
        for (size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] != kFree) visit(keys_[i], values_[i]);
    }

private:
    size_t home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    void grow() {
        std::vector<uint64_t> oldKeys = std::move(keys_);
        std::vector<Value> oldValues = std::move(values_);
        size_t capacity = oldKeys.empty() ? 16 : oldKeys.size() * 2;
        keys_.assign(capacity, kFree);
        values_.assign(capacity, Value{});
        mask_ = capacity - 1;
        shift_ = 64;
        for (size_t c = capacity; c > 1; c >>= 1) --shift_;
        count_ = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != kFree) *insert(oldKeys[i]).first = std::move(oldValues[i]);
    }

    std::vector<uint64_t> keys_;
    std::vector<Value> values_;
    size_t count_ = 0;
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace tessary
