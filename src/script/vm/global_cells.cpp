#include "script/vm/global_cells.h"

#include <algorithm>
#include <cstring>

namespace tessary {

int32_t GlobalCells::take() {
    if (!free_.empty()) {
        int32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    if (used_ >= kMaxCells || !memory_.valid()) return -1;
    // The cells never move: enlarging only raises the bookkeeping limit inside the reserved area.
    if (used_ >= capacity_) capacity_ = std::min(kMaxCells, capacity_ * 2);
    std::memset(&cells()[used_], 0, sizeof(Value));
    return used_++;
}

void GlobalCells::release(int32_t index) {
    if (index < 0 || index >= used_) return;
    std::memset(&cells()[index], 0, sizeof(Value));
    free_.push_back(index);
}

}  // namespace tessary
