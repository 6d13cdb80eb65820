#include "data/block_pool.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TESSARY_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TESSARY_PLAIN_ALLOCATION 1
#endif
#endif

namespace tessary::block_pool {

// Sanitizer builds allocate every object on its own and have no pool.
#if !defined(TESSARY_PLAIN_ALLOCATION)
namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kBlockSize = std::size_t(2) << 20;
// Larger objects come from the usual heap.
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kLine;

class Pool {
public:
    void *allocate(std::size_t size) {
        std::size_t cls = classOf(size);
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<char *> &free = free_[cls];
        if (!free.empty()) {
            // The lowest address first: objects made one after the other lie in order again,
            // however their predecessors were freed, and walks over them read memory forwards.
            std::pop_heap(free.begin(), free.end(), std::greater<>());
            char *memory = free.back();
            free.pop_back();
            return memory;
        }
        std::size_t bytes = (cls + 1) * kLine;
        // Without a new block the usual heap serves: freed, its memory joins the class like the rest.
        if ((!next_ || std::size_t(end_ - next_) < bytes) && !newBlock()) return ::operator new(bytes);
        void *memory = next_;
        next_ += bytes;
        return memory;
    }
    void release(void *memory, std::size_t size) {
        std::vector<char *> &free = free_[classOf(size)];
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            free.push_back(static_cast<char *>(memory));
        } catch (const std::bad_alloc &) {
            return;  // no room to note it: the memory stays unused
        }
        std::push_heap(free.begin(), free.end(), std::greater<>());
    }

private:
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kLine; }
    // The rest of the current block is left unused: less than one object's worth.
    bool newBlock() {
        void *block = std::aligned_alloc(kBlockSize, kBlockSize);
        if (!block) return false;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // Only advice: without huge pages the block works the same.
        madvise(block, kBlockSize, MADV_HUGEPAGE);
#endif
        next_ = static_cast<char *>(block);
        end_ = next_ + kBlockSize;
        return true;
    }

    std::mutex mutex_;
    // Each size class's freed memory, a heap with the lowest address on top.
    std::vector<char *> free_[kClasses];
    char *next_ = nullptr;
    char *end_ = nullptr;
};

// Never destroyed: objects may be freed while statics are torn down.
Pool &pool() {
    static Pool *instance = new Pool;
    return *instance;
}

}  // namespace
#endif

void *allocate(std::size_t size) {
#if defined(TESSARY_PLAIN_ALLOCATION)
    // Sanitizers watch every object on its own.
    return ::operator new(size);
#else
    if (size > kLargest) return ::operator new(size);
    return pool().allocate(size);
#endif
}

bool pooling() {
#if defined(TESSARY_PLAIN_ALLOCATION)
    return false;
#else
    return true;
#endif
}

void release(void *memory, std::size_t size) noexcept {
    if (!memory) return;
#if defined(TESSARY_PLAIN_ALLOCATION)
    (void)size;  // the heap knows each object's size (and clang does not declare the sized form by default)
    ::operator delete(memory);
#else
    if (size > kLargest) {
        ::operator delete(memory);
        return;
    }
    pool().release(memory, size);
#endif
}

}  // namespace tessary::block_pool
