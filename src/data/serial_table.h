#pragma once
// A map from actor serials (32-bit numbers handed out counting up) to small values, held in pages of
// consecutive serials. A lookup reads its slot directly instead of probing, and a walk over actors in
// creation order reads the table forwards: ten thousand actors' entries take a few pages that stay in
// the caches, where a hashed table spreads them over lines the frame's other memory pushes out.
// A page is freed when its last entry is erased, so a long game keeps pages for its live serials only;
// the list of pages grows by one pointer for every 1024 serials handed out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tessary {

template <typename Value>
class SerialTable {
public:
    Value *find(uint32_t key) {
        Page *page = pageOf(key);
        if (!page) return nullptr;
        const uint32_t slot = key & kSlotMask;
        return page->has(slot) ? &page->values[slot] : nullptr;
    }
    const Value *find(uint32_t key) const { return const_cast<SerialTable *>(this)->find(key); }
    bool contains(uint32_t key) const { return find(key) != nullptr; }

    // The key's value, made as Value{} when the key was not there (then `added` is true). Pointers
    // to values stay valid until their key, or every key, is erased.
    std::pair<Value *, bool> insert(uint32_t key) {
        const size_t index = key >> kPageBits;
        if (index >= pages_.size()) pages_.resize(index + 1);
        if (!pages_[index]) pages_[index] = std::make_unique<Page>();
        Page &page = *pages_[index];
        const uint32_t slot = key & kSlotMask;
        if (page.has(slot)) return {&page.values[slot], false};
        page.present[slot / 64] |= uint64_t(1) << (slot % 64);
        page.values[slot] = Value{};
        ++page.count;
        ++count_;
        return {&page.values[slot], true};
    }

    bool erase(uint32_t key) {
        Page *page = pageOf(key);
        const uint32_t slot = key & kSlotMask;
        if (!page || !page->has(slot)) return false;
        page->present[slot / 64] &= ~(uint64_t(1) << (slot % 64));
        page->values[slot] = Value{};
        --count_;
        if (--page->count == 0) pages_[key >> kPageBits].reset();
        return true;
    }

    // Keeps the pages in use: tables refilled every frame do not allocate again.
    void clear() {
        if (count_ == 0) return;
        for (std::unique_ptr<Page> &page : pages_) {
            if (!page || page->count == 0) continue;
            page->present.fill(0);
            page->count = 0;
        }
        count_ = 0;
    }
    size_t size() const { return count_; }

private:
    static constexpr int kPageBits = 10;
    static constexpr uint32_t kPageSize = uint32_t(1) << kPageBits;
    static constexpr uint32_t kSlotMask = kPageSize - 1;

    struct Page {
        bool has(uint32_t slot) const { return (present[slot / 64] >> (slot % 64)) & 1; }
        std::array<uint64_t, kPageSize / 64> present{};
        uint32_t count = 0;
        std::array<Value, kPageSize> values{};
    };

    Page *pageOf(uint32_t key) const {
        const size_t index = key >> kPageBits;
        return index < pages_.size() ? pages_[index].get() : nullptr;
    }

    std::vector<std::unique_ptr<Page>> pages_;
    size_t count_ = 0;
};

}  // namespace tessary
