#include "actors/collision_grid.h"

#include <algorithm>
#include <climits>

namespace tessary {

void CollisionGrid::build(std::vector<ActorSerial> order, std::vector<Rect> boxes) {
    if (order != order_) {
        order_ = std::move(order);
        positions_.clear();
        for (uint32_t i = 0; i < order_.size(); ++i) *positions_.insert(order_[i]).first = i;
    }
    boxes_ = std::move(boxes);
    place();
}

bool CollisionGrid::large(const Rect &box) const {
    int64_t columns = int64_t(box.x1 >> kCellShift) - (box.x0 >> kCellShift) + 1;
    int64_t rows = int64_t(box.y1 >> kCellShift) - (box.y0 >> kCellShift) + 1;
    return columns * rows > kMaxCellsPerEntry;
}

size_t CollisionGrid::chooseBuckets() {
    // At least twice as many hashed buckets as boxes, a power of two.
    size_t hashed = 64;
    while (hashed < 2 * boxes_.size()) hashed *= 2;
    large_.clear();
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        const Rect &box = boxes_[i];
        if (box.empty()) continue;
        if (large(box)) {
            large_.push_back(i);
            continue;
        }
        x0 = std::min(x0, box.x0 >> kCellShift);
        y0 = std::min(y0, box.y0 >> kCellShift);
        x1 = std::max(x1, box.x1 >> kCellShift);
        y1 = std::max(y1, box.y1 >> kCellShift);
    }
    // Cells in rows keep the entries of neighbouring cells together and their starts few; a world
    // with far outliers would need too many of them.
    int64_t cells = x1 < x0 ? 0 : (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1);
    dense_ = cells > 0 && cells <= int64_t(hashed);
    if (!dense_) return hashed;
    cellX0_ = x0, cellY0_ = y0, cellX1_ = x1, cellY1_ = y1;
    cellColumns_ = x1 - x0 + 1;
    return size_t(cells);
}

void CollisionGrid::place() {
    size_t buckets = chooseBuckets();
    // One more start as the end mark.
    bucketStarts_.assign(buckets + 1, 0);
    moved_.assign(boxes_.size(), 0);
    movedList_.clear();
    // Counted first, then each bucket's entries written into its own stretch.
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        const Rect &box = boxes_[i];
        if (box.empty() || large(box)) continue;
        forEachCell(box, [&](int32_t cx, int32_t cy) { ++bucketStarts_[bucketIndex(cx, cy) + 1]; });
    }
    for (size_t b = 1; b <= buckets; ++b) bucketStarts_[b] += bucketStarts_[b - 1];
    entries_.resize(bucketStarts_[buckets]);
    std::vector<uint32_t> filled(bucketStarts_.begin(), bucketStarts_.end() - 1);
    for (uint32_t i = 0; i < boxes_.size(); ++i) {
        const Rect &box = boxes_[i];
        if (box.empty() || large(box)) continue;
        forEachCell(box, [&](int32_t cx, int32_t cy) { entries_[filled[bucketIndex(cx, cy)]++] = Entry{box, i}; });
    }
}

bool CollisionGrid::update(ActorSerial actor, const Rect &box) {
    int64_t at = positionOf(actor);
    if (at < 0) return false;
    uint32_t i = uint32_t(at);
    if (boxes_[i] == box || (boxes_[i].empty() && box.empty())) return false;
    boxes_[i] = box;
    if (!moved_[i]) {
        moved_[i] = 1;
        movedList_.push_back(i);
    }
    // Placing costs a walk over every box; testing the moved ones costs a little in every query.
    if (movedList_.size() > 32 + boxes_.size() / 128) place();
    return true;
}

void CollisionGrid::query(const Rect &area, std::vector<uint32_t> &out) const {
    out.clear();
    if (area.empty()) return;
    bool anyMoved = !movedList_.empty();
    for (uint32_t i : large_)
        if (!(anyMoved && moved_[i]) && boxes_[i].intersects(area)) out.push_back(i);
    for (uint32_t i : movedList_)
        if (boxes_[i].intersects(area)) out.push_back(i);
    int32_t cx0 = area.x0 >> kCellShift, cx1 = area.x1 >> kCellShift;
    int32_t cy0 = area.y0 >> kCellShift, cy1 = area.y1 >> kCellShift;
    if (dense_) {
        // Cells outside the extent hold nothing.
        cx0 = std::max(cx0, cellX0_), cx1 = std::min(cx1, cellX1_);
        cy0 = std::max(cy0, cellY0_), cy1 = std::min(cy1, cellY1_);
    }
    if (cx0 <= cx1 && cy0 <= cy1 &&
        (int64_t(cx1) - cx0 + 1) * (int64_t(cy1) - cy0 + 1) > int64_t(bucketStarts_.size()) + kMaxCellsPerEntry) {
        // A huge area: walking every box is cheaper than every cell.
        out.clear();
        for (uint32_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].intersects(area)) out.push_back(i);
        return;
    }
    for (int32_t cy = cy0; cy <= cy1; ++cy)
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
            size_t b = bucketIndex(cx, cy);
            for (uint32_t e = bucketStarts_[b]; e < bucketStarts_[b + 1]; ++e) {
                const Entry &entry = entries_[e];
                // Entries of other cells sharing the bucket fail one of the tests.
                if (entry.box.intersects(area) && reportedAt(entry.box, area, cx, cy) &&
                    !(anyMoved && moved_[entry.position]))
                    out.push_back(entry.position);
            }
        }
    // A box whose cells share a bucket sits in it more than once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int64_t CollisionGrid::positionOf(ActorSerial actor) const {
    const uint32_t *at = positions_.find(actor);
    return at ? int64_t(*at) : -1;
}

}  // namespace tessary
