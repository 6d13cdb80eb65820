#pragma once
// A uniform grid over the subtree bounds of the processed actors, so that an actor testing
// "Any Actor" looks only at actors near it. Entries are positions in the processing order the grid
// was built from, so candidates come back in that order.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/actor_registry.h"
#include "render/rect.h"

namespace tessary {

class CollisionGrid {
public:
    static constexpr int32_t kCellShift = 6;  // 64-pixel cells
    // Boxes spanning more cells than this go to a list every query returns.
    static constexpr int64_t kMaxCellsPerEntry = 256;

    // `boxes[i]` is the subtree bounds of `order[i]` (empty: the actor is left out). Building again
    // over the same order only places the boxes anew.
    void build(std::vector<ActorSerial> order, std::vector<Rect> boxes);
    // A built actor's box changed. Returns whether it was in the grid and its box differs.
    bool update(ActorSerial actor, const Rect &box);
    // Positions in the build order of the actors whose boxes may meet `area`, ascending, no repeats.
    void query(const Rect &area, std::vector<uint32_t> &out) const;
    const std::vector<ActorSerial> &order() const { return order_; }
    // The position of an actor in the build order, or -1.
    int64_t positionOf(ActorSerial actor) const;

private:
    // Where a box goes: its cells, or the list of large boxes.
    void place(uint32_t position);
    void unplace(uint32_t position);
    bool large(const Rect &box) const;
    // Cells share a fixed number of buckets; entries of another cell in the same bucket fail the box test.
    std::vector<uint32_t> &bucket(int32_t cx, int32_t cy) { return buckets_[bucketIndex(cx, cy)]; }
    size_t bucketIndex(int32_t cx, int32_t cy) const {
        uint64_t key = (uint64_t(uint32_t(cx)) << 32) | uint32_t(cy);
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (buckets_.size() - 1);
    }

    std::vector<ActorSerial> order_;
    std::vector<Rect> boxes_;
    std::vector<std::vector<uint32_t>> buckets_;
    std::unordered_map<ActorSerial, uint32_t> positions_;
    std::vector<uint32_t> large_;
};

}  // namespace tessary
