#pragma once
// The hash table behind every registry: keyed by RtString or by a pointer-like integer key.
// Bucket counts come from a table of primes; new nodes go to the head of their chain.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/rt_string.h"

namespace tessary {

// Ascending primes from 31 to 299951, about 250 apart.
std::span<const uint32_t> bucketSizeTable();
// The smallest bucket size not below `requested` (the largest one for requests above it).
uint32_t bucketSizeFor(uint32_t requested);

namespace keyed_detail {
inline uint32_t keyHash(const RtString &key) { return key.hash(); }
inline bool keyEquals(const RtString &a, const RtString &b) { return a == b; }
inline uint32_t keyHash(std::string_view key) { return RtString::hashOf(key.data(), int32_t(key.size())); }
inline bool keyEquals(const RtString &a, std::string_view b) {
    if (a.isWide() || a.length() != int32_t(b.size())) return a.isWide() && a == RtString(b);
    const char *t = a.c_str();
    for (size_t i = 0; i < b.size(); ++i)
        if (t[i] != b[i]) return false;
    return true;
}
// A well-spread hash used only to find a string key fast; the bucket order stays that of keyHash.
inline uint64_t lookupHash(std::string_view key) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : key) h = (h ^ uint16_t(int16_t(int8_t(c)))) * 0x100000001b3ull;
    return h;
}
inline uint64_t lookupHash(const RtString &key) {
    // Narrow text hashes the same read byte by byte, without a call per character.
    if (!key.isWide()) return lookupHash(std::string_view(key.c_str(), size_t(key.length())));
    uint64_t h = 0xcbf29ce484222325ull;
    for (int32_t i = 0; i < key.length(); ++i) h = (h ^ key.unitAt(i)) * 0x100000001b3ull;
    return h;
}

template <typename K>
requires std::is_integral_v<K> || std::is_pointer_v<K>
inline uint32_t keyHash(K key) {
    if constexpr (std::is_pointer_v<K>)
        return uint32_t(reinterpret_cast<uintptr_t>(key));
    else
        return uint32_t(key);
}
template <typename K>
requires std::is_integral_v<K> || std::is_pointer_v<K>
inline bool keyEquals(K a, K b) { return a == b; }
}  // namespace keyed_detail

template <typename Key, typename Value>
class KeyedTable {
public:
    struct Node {
        Key key;
        Value value;
        Node *next = nullptr;
        size_t orderSlot = 0;
        uint64_t lookupHash = 0;
    };
    // String keys are also found through an open-addressing index: the bucket hash combines
    // characters with OR, which crowds similar names into few chains.
    static constexpr bool kIndexed = std::is_same_v<Key, RtString>;

    explicit KeyedTable(uint32_t requestedSize = 64, uint32_t loadLimit = 60, bool ordered = false)
        : requestedSize_(requestedSize), loadLimit_(loadLimit), ordered_(ordered) {}
    ~KeyedTable() { clear(); }
    KeyedTable(const KeyedTable &) = delete;
    KeyedTable &operator=(const KeyedTable &) = delete;

    // Inserts, or replaces the value when the key exists. Returns the stored value.
    Value &insert(const Key &key, Value value) {
        if (Node *n = findNode(key)) {
            n->value = std::move(value);
            return n->value;
        }
        if (buckets_.empty()) {
            rebuild(bucketSizeFor(requestedSize_));
        } else if (uint64_t(count_ + 1) * 100 / buckets_.size() > loadLimit_) {
            uint64_t wanted = std::max<uint64_t>(uint64_t(buckets_.size()) * 4, uint64_t(count_) * 4);
            rebuild(bucketSizeFor(uint32_t(std::min<uint64_t>(wanted, UINT32_MAX))));
        }
        Node *n = new Node{key, std::move(value)};
        size_t b = keyed_detail::keyHash(key) % buckets_.size();
        n->next = buckets_[b];
        buckets_[b] = n;
        ++count_;
        if constexpr (kIndexed) indexInsert(n);
        if (ordered_) {
            n->orderSlot = order_.size();
            order_.push_back(n);
        }
        return n->value;
    }

    Value *find(const Key &key) {
        Node *n = findNode(key);
        return n ? &n->value : nullptr;
    }
    const Value *find(const Key &key) const { return const_cast<KeyedTable *>(this)->find(key); }
    bool contains(const Key &key) const { return find(key) != nullptr; }

    // Lookup by plain text in a string-keyed table, without building a key (no allocation).
    Value *find(std::string_view text) requires std::is_same_v<Key, RtString> {
        Node *n = findNode(text);
        return n ? &n->value : nullptr;
    }
    const Value *find(std::string_view text) const requires std::is_same_v<Key, RtString> {
        return const_cast<KeyedTable *>(this)->find(text);
    }
    Value *find(const char *text) requires std::is_same_v<Key, RtString> {
        return find(std::string_view(text ? text : ""));
    }
    bool contains(const char *text) const requires std::is_same_v<Key, RtString> {
        return const_cast<KeyedTable *>(this)->find(text) != nullptr;
    }

    bool erase(const Key &key) {
        if (buckets_.empty()) return false;
        Node **link = &buckets_[keyed_detail::keyHash(key) % buckets_.size()];
        for (; *link; link = &(*link)->next) {
            Node *n = *link;
            if (keyed_detail::keyEquals(n->key, key)) {
                *link = n->next;
                if (ordered_) removeFromOrder(n);
                if constexpr (kIndexed) indexErase(n);
                delete n;
                --count_;
                return true;
            }
        }
        return false;
    }

    void clear() {
        for (Node *&head : buckets_) {
            while (head) {
                Node *next = head->next;
                delete head;
                head = next;
            }
        }
        buckets_.clear();
        order_.clear();
        index_.clear();
        count_ = 0;
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t bucketCount() const { return buckets_.size(); }
    bool ordered() const { return ordered_; }

    // Visits every entry, in insertion order for an ordered table, else in bucket order.
    // The visitor must not change the table; callers that erase collect keys first.
    template <typename F>
    void forEach(F &&visit) {
        if (ordered_) {
            for (Node *n : order_) visit(n->key, n->value);
            return;
        }
        for (Node *head : buckets_)
            for (Node *n = head; n; n = n->next) visit(n->key, n->value);
    }
    template <typename F>
    void forEach(F &&visit) const {
        const_cast<KeyedTable *>(this)->forEach(
            [&](const Key &k, Value &v) { visit(k, static_cast<const Value &>(v)); });
    }

    // A copy of the keys in iteration order: the safe way to walk a table that the walk may change.
    std::vector<Key> keys() const {
        std::vector<Key> out;
        out.reserve(count_);
        forEach([&](const Key &k, const Value &) { out.push_back(k); });
        return out;
    }

private:
    template <typename K>
    Node *findNode(const K &key) const {
        if constexpr (kIndexed) return indexFind(key);
        if (buckets_.empty()) return nullptr;
        for (Node *n = buckets_[keyed_detail::keyHash(key) % buckets_.size()]; n; n = n->next)
            if (keyed_detail::keyEquals(n->key, key)) return n;
        return nullptr;
    }

    void rebuild(uint32_t bucketCount) {
        std::vector<Node *> fresh(bucketCount, nullptr);
        // Walk old chains and push each node at the head of its new chain.
        for (Node *head : buckets_) {
            while (head) {
                Node *next = head->next;
                size_t b = keyed_detail::keyHash(head->key) % bucketCount;
                head->next = fresh[b];
                fresh[b] = head;
                head = next;
            }
        }
        buckets_.swap(fresh);
    }

    template <typename K>
    Node *indexFind(const K &key) const {
        if (index_.empty()) return nullptr;
        uint64_t h = keyed_detail::lookupHash(key);
        size_t mask = index_.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            Node *n = index_[i];
            if (!n) return nullptr;
            if (n->lookupHash == h && keyed_detail::keyEquals(n->key, key)) return n;
        }
    }

    void indexPlace(Node *n) {
        size_t mask = index_.size() - 1;
        size_t i = size_t(n->lookupHash) & mask;
        while (index_[i]) i = (i + 1) & mask;
        index_[i] = n;
    }

    void indexInsert(Node *n) {
        n->lookupHash = keyed_detail::lookupHash(n->key);
        if ((count_ + 1) * 2 > index_.size()) {
            std::vector<Node *> old;
            old.swap(index_);
            index_.assign(std::max<size_t>(16, old.size() * 2), nullptr);
            while (index_.size() < (count_ + 1) * 2) index_.resize(index_.size() * 2, nullptr);
            for (Node *m : old)
                if (m) indexPlace(m);
        }
        indexPlace(n);
    }

    // Linear probing without tombstones: later entries of the run move back into the hole.
    void indexErase(Node *n) {
        size_t mask = index_.size() - 1;
        size_t hole = size_t(n->lookupHash) & mask;
        while (index_[hole] != n) hole = (hole + 1) & mask;
        index_[hole] = nullptr;
        for (size_t i = (hole + 1) & mask; index_[i]; i = (i + 1) & mask) {
            Node *m = index_[i];
            size_t home = size_t(m->lookupHash) & mask;
            // m may fill the hole when its home is not in the cyclic range (hole, i].
            bool homeInRange = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (!homeInRange) {
                index_[hole] = m;
                index_[i] = nullptr;
                hole = i;
            }
        }
    }

    void removeFromOrder(Node *n) {
        order_.erase(order_.begin() + ptrdiff_t(n->orderSlot));
        for (size_t i = n->orderSlot; i < order_.size(); ++i) order_[i]->orderSlot = i;
    }

    std::vector<Node *> buckets_;
    std::vector<Node *> order_;
    std::vector<Node *> index_;
    size_t count_ = 0;
    uint32_t requestedSize_;
    uint32_t loadLimit_;
    bool ordered_;
};

}  // namespace tessary
