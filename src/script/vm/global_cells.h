#pragma once
// The cells of file-scope variables, statics and functions: fixed place in script memory, reused after removal.

#include "script/vm/script_memory.h"
#include "script/vm/script_value.h"

#include <cstdint>
#include <vector>

namespace tessary {

class GlobalCells {
public:
    static constexpr int32_t kInitialCells = 3000;
    static constexpr int32_t kMaxCells = int32_t(ScriptMemory::kGlobalCellsBytes / sizeof(Value));

    explicit GlobalCells(ScriptMemory &memory) : memory_(memory) {}

    // A zeroed cell, taken from the free list first; -1 when every cell is in use.
    int32_t take();
    // Zeroes the cell and puts it on the free list.
    void release(int32_t index);

    Value *cells() const { return reinterpret_cast<Value *>(memory_.raw(ScriptMemory::kGlobalCellsStart)); }
    Value &operator[](int32_t index) const { return cells()[index]; }
    static uint32_t addressOf(int32_t index) { return ScriptMemory::kGlobalCellsStart + uint32_t(index) * 16u; }
    int32_t used() const { return used_; }
    int32_t capacity() const { return capacity_; }

private:
    ScriptMemory &memory_;
    std::vector<int32_t> free_;
    int32_t used_ = 0;
    int32_t capacity_ = kInitialCells;
};

}  // namespace tessary
