#include "actors/collision_grid.h"

#include <algorithm>

namespace tessary {

void CollisionGrid::build(std::vector<ActorSerial> order, std::vector<Rect> boxes) {
    bool sameOrder = order == order_;
    order_ = std::move(order);
    boxes_ = std::move(boxes);
    // At least twice as many buckets as entries, a power of two; emptied buckets keep their memory.
    size_t buckets = 64;
    while (buckets < 2 * order_.size()) buckets *= 2;
    if (buckets_.size() != buckets) buckets_.assign(buckets, {});
    for (std::vector<uint32_t> &entries : buckets_) entries.clear();
    large_.clear();
    if (!sameOrder) {
        positions_.clear();
        positions_.reserve(order_.size());
        for (uint32_t i = 0; i < order_.size(); ++i) positions_[order_[i]] = i;
    }
    for (uint32_t i = 0; i < order_.size(); ++i) place(i);
}

bool CollisionGrid::large(const Rect &box) const {
    int64_t columns = int64_t(box.x1 >> kCellShift) - (box.x0 >> kCellShift) + 1;
    int64_t rows = int64_t(box.y1 >> kCellShift) - (box.y0 >> kCellShift) + 1;
    return columns * rows > kMaxCellsPerEntry;
}

void CollisionGrid::place(uint32_t i) {
    const Rect &box = boxes_[i];
    if (box.empty()) return;
    if (large(box)) {
        large_.push_back(i);
        return;
    }
    for (int32_t cy = box.y0 >> kCellShift; cy <= box.y1 >> kCellShift; ++cy)
        for (int32_t cx = box.x0 >> kCellShift; cx <= box.x1 >> kCellShift; ++cx) bucket(cx, cy).push_back(i);
}

// Entries within a cell keep no order (queries sort), so one is taken out by swapping with the last.
void CollisionGrid::unplace(uint32_t i) {
    auto takeOut = [i](std::vector<uint32_t> &entries) {
        auto at = std::find(entries.begin(), entries.end(), i);
        if (at == entries.end()) return;
        *at = entries.back();
        entries.pop_back();
    };
    const Rect &box = boxes_[i];
    if (box.empty()) return;
    if (large(box)) {
        takeOut(large_);
        return;
    }
    for (int32_t cy = box.y0 >> kCellShift; cy <= box.y1 >> kCellShift; ++cy)
        for (int32_t cx = box.x0 >> kCellShift; cx <= box.x1 >> kCellShift; ++cx) takeOut(bucket(cx, cy));
}

bool CollisionGrid::update(ActorSerial actor, const Rect &box) {
    int64_t at = positionOf(actor);
    if (at < 0) return false;
    uint32_t i = uint32_t(at);
    if (boxes_[i] == box || (boxes_[i].empty() && box.empty())) return false;
    unplace(i);
    boxes_[i] = box;
    place(i);
    return true;
}

void CollisionGrid::query(const Rect &area, std::vector<uint32_t> &out) const {
    out.clear();
    if (area.empty()) return;
    for (uint32_t i : large_)
        if (boxes_[i].intersects(area)) out.push_back(i);
    int32_t cx0 = area.x0 >> kCellShift, cx1 = area.x1 >> kCellShift;
    int32_t cy0 = area.y0 >> kCellShift, cy1 = area.y1 >> kCellShift;
    if ((int64_t(cx1) - cx0 + 1) * (int64_t(cy1) - cy0 + 1) > int64_t(buckets_.size()) + kMaxCellsPerEntry) {
        // A huge area: walking every entry is cheaper than every cell.
        for (uint32_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].intersects(area)) out.push_back(i);
    } else {
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx)
                for (uint32_t i : buckets_[bucketIndex(cx, cy)])
                    if (boxes_[i].intersects(area)) out.push_back(i);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int64_t CollisionGrid::positionOf(ActorSerial actor) const {
    auto it = positions_.find(actor);
    return it == positions_.end() ? -1 : int64_t(it->second);
}

}  // namespace tessary
