#include "actors/collision_grid.h"

#include <algorithm>

namespace tessary {

void CollisionGrid::build(std::vector<ActorSerial> order, const std::function<Rect(ActorSerial)> &boundsOf) {
    order_ = std::move(order);
    boxes_.assign(order_.size(), Rect::emptyRect());
    cells_.clear();
    positions_.clear();
    large_.clear();
    for (uint32_t i = 0; i < order_.size(); ++i) {
        positions_[order_[i]] = i;
        Rect box = boundsOf(order_[i]);
        boxes_[i] = box;
        if (box.empty()) continue;
        int32_t cx0 = box.x0 >> kCellShift, cx1 = box.x1 >> kCellShift;
        int32_t cy0 = box.y0 >> kCellShift, cy1 = box.y1 >> kCellShift;
        if ((int64_t(cx1) - cx0 + 1) * (int64_t(cy1) - cy0 + 1) > kMaxCellsPerEntry) {
            large_.push_back(i);
            continue;
        }
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx) cells_[cellKey(cx, cy)].push_back(i);
    }
}

void CollisionGrid::query(const Rect &area, std::vector<uint32_t> &out) const {
    out.clear();
    if (area.empty()) return;
    for (uint32_t i : large_)
        if (boxes_[i].intersects(area)) out.push_back(i);
    int32_t cx0 = area.x0 >> kCellShift, cx1 = area.x1 >> kCellShift;
    int32_t cy0 = area.y0 >> kCellShift, cy1 = area.y1 >> kCellShift;
    if ((int64_t(cx1) - cx0 + 1) * (int64_t(cy1) - cy0 + 1) > int64_t(cells_.size()) + kMaxCellsPerEntry) {
        // A huge area: walking every entry is cheaper than every cell.
        for (uint32_t i = 0; i < boxes_.size(); ++i)
            if (boxes_[i].intersects(area)) out.push_back(i);
    } else {
        for (int32_t cy = cy0; cy <= cy1; ++cy)
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                auto it = cells_.find(cellKey(cx, cy));
                if (it == cells_.end()) continue;
                for (uint32_t i : it->second)
                    if (boxes_[i].intersects(area)) out.push_back(i);
            }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int64_t CollisionGrid::positionOf(ActorSerial actor) const {
    auto it = positions_.find(actor);
    return it == positions_.end() ? -1 : int64_t(it->second);
}

}  // namespace tessary
