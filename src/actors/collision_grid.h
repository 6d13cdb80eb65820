#pragma once
// A uniform grid over the subtree bounds of the processed actors, so that an actor testing
// "Any Actor" looks only at actors near it. Entries are positions in the processing order the grid
// was built from, so candidates come back in that order.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/serial_table.h"
#include "game/actor_registry.h"
#include "render/rect.h"

namespace tessary {

class CollisionGrid {
public:
    static constexpr int32_t kCellShift = 6;  // 64-pixel cells
    // Boxes spanning more cells than this go to a list every query returns.
    static constexpr int64_t kMaxCellsPerEntry = 256;

    // `boxes[i]` is the subtree bounds of `order[i]` (empty: the actor is left out).
    void build(std::vector<ActorSerial> order, std::vector<Rect> boxes);
    // The same order as built, with new boxes.
    void rebuild(std::vector<Rect> boxes) {
        boxes_ = std::move(boxes);
        place();
    }
    // A built actor's box changed. Returns whether it was in the grid and its box differs.
    bool update(ActorSerial actor, const Rect &box);
    // Positions in the build order of the actors whose boxes meet `area`, ascending, no repeats.
    void query(const Rect &area, std::vector<uint32_t> &out) const;
    const std::vector<ActorSerial> &order() const { return order_; }
    // The position of an actor in the build order, or -1.
    int64_t positionOf(ActorSerial actor) const;

private:
    // A box as placed in a cell, copied there so that a query reads the cell's entries in a row.
    struct Entry {
        Rect box;
        uint32_t position;
    };
    // Places every box again: each bucket's entries lie together in `entries_` (between
    // `bucketStarts_[b]` and `bucketStarts_[b + 1]`). A bucket is one cell of the placed boxes'
    // extent, row by row, when that extent has few enough cells; otherwise cells share a fixed
    // number of buckets by hashing.
    void place();
    // Chooses dense cells or hashed buckets for the boxes to place; returns the bucket count.
    size_t chooseBuckets();
    bool large(const Rect &box) const;
    size_t bucketIndex(int32_t cx, int32_t cy) const {
        if (dense_) return size_t(cy - cellY0_) * size_t(cellColumns_) + size_t(cx - cellX0_);
        uint64_t key = (uint64_t(uint32_t(cx)) << 32) | uint32_t(cy);
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (bucketStarts_.size() - 2);
    }
    template <class Visit>
    void forEachCell(const Rect &box, Visit visit) const {
        for (int32_t cy = box.y0 >> kCellShift; cy <= box.y1 >> kCellShift; ++cy)
            for (int32_t cx = box.x0 >> kCellShift; cx <= box.x1 >> kCellShift; ++cx) visit(cx, cy);
    }
    // Whether a query of `area` reports the entry `box` at cell (cx, cy): only at the first cell
    // both cover, so that a box over several cells comes once.
    static bool reportedAt(const Rect &box, const Rect &area, int32_t cx, int32_t cy) {
        return cx == std::max(box.x0 >> kCellShift, area.x0 >> kCellShift) &&
               cy == std::max(box.y0 >> kCellShift, area.y0 >> kCellShift);
    }

    std::vector<ActorSerial> order_;
    std::vector<Rect> boxes_;
    std::vector<uint32_t> bucketStarts_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> large_;
    // Dense cells: the extent of the placed boxes, in cells.
    bool dense_ = false;
    int32_t cellX0_ = 0, cellY0_ = 0, cellX1_ = -1, cellY1_ = -1, cellColumns_ = 0;
    // Boxes changed since the last placing: their placed entries are stale and they are tested
    // one by one until there are enough of them to place everything again.
    std::vector<uint8_t> moved_;
    std::vector<uint32_t> movedList_;
    SerialTable<uint32_t> positions_;
};

}  // namespace tessary
