#include "render/dirty_rect_list.h"

#include <algorithm>

namespace tessary {

namespace {

// Grid cell index of a coordinate, kept inside the grid so that a rectangle reaching past the
// grid (clipping off) still gets a mask that overlaps every mask it truly shares pixels with.
int32_t cellIndex(int32_t v, int32_t origin, int32_t cellSize, int32_t cells) {
    int64_t i = (int64_t(v) - origin) / cellSize;
    return int32_t(std::clamp<int64_t>(i, 0, cells - 1));
}

bool overlaps(const Rect &r, uint32_t rMask, const DirtyRectList::Entry &e) {
    return (rMask & e.mask) != 0 && r.x1 >= e.x0 && e.x1 >= r.x0 && r.y1 >= e.y0 && e.y1 >= r.y0;
}

int64_t areaOf(const Rect &r) { return r.empty() ? 0 : int64_t(r.width()) * r.height(); }

}  // namespace

DirtyRectList::DirtyRectList() { rebuildGrid(Rect{0, 0, 80, 80}); }

void DirtyRectList::rebuildGrid(const Rect &area) {
    grid_.x0 = area.x0;
    grid_.y0 = area.y0;
    // A degenerate area still gets cells of at least one pixel, so masks never divide by zero.
    grid_.cellWidth = std::max<int32_t>(1, int32_t((int64_t(area.x1) - area.x0 + kGridColumns) / kGridColumns));
    grid_.cellHeight = std::max<int32_t>(1, int32_t((int64_t(area.y1) - area.y0 + kGridRows) / kGridRows));
}

void DirtyRectList::setArea(const Rect &window) {
    clip_ = window;
    clipping_ = true;
    wholeArea_ = false;
    rebuildGrid(window);
    add(window);
}

uint32_t DirtyRectList::maskOf(const Rect &r) const {
    if (r.empty()) return 0;
    int32_t c0 = cellIndex(r.x0, grid_.x0, grid_.cellWidth, kGridColumns);
    int32_t c1 = cellIndex(r.x1, grid_.x0, grid_.cellWidth, kGridColumns);
    int32_t r0 = cellIndex(r.y0, grid_.y0, grid_.cellHeight, kGridRows);
    int32_t r1 = cellIndex(r.y1, grid_.y0, grid_.cellHeight, kGridRows);
    uint32_t rowBits = ((1u << (c1 + 1)) - 1) & ~((1u << c0) - 1);
    uint32_t mask = 0;
    for (int32_t row = r0; row <= r1; ++row) mask |= rowBits << (8 * row);
    return mask;
}

void DirtyRectList::clear() {
    count_ = 0;
    area_ = 0;
    wholeArea_ = false;
}

void DirtyRectList::removeEntry(int32_t i) {
    if (i < 0 || i >= count_) return;
    area_ -= areaOf(entries_[size_t(i)].rect());
    if (count_ > 1) entries_[size_t(i)] = entries_[size_t(count_ - 1)];
    --count_;
    wholeArea_ = false;
}

void DirtyRectList::store(const Rect &r) {
    entries_[size_t(count_)] = Entry{r.x0, r.y0, r.x1, r.y1, maskOf(r)};
    ++count_;
    area_ += areaOf(r);
}

void DirtyRectList::resize(Entry &e, const Rect &r) {
    area_ += areaOf(r) - areaOf(e.rect());
    e = Entry{r.x0, r.y0, r.x1, r.y1, maskOf(r)};
}

// The rule is checked as rectangles arrive, so that a frame in which everything changes stops
// merging rectangles as soon as it is known to repaint everything.
void DirtyRectList::holdWholeAreaIfCheaper() {
    if (entryCost_ < 0 || !clipping_ || clip_.empty()) return;
    if (area_ + count_ * entryCost_ <= areaOf(clip_) + entryCost_) return;
    count_ = 0;
    area_ = 0;
    store(clip_);
    wholeArea_ = true;
}

void DirtyRectList::add(const Rect &added) {
    if (wholeArea_) return;  // every clipped rectangle lies inside it
    Rect r = clipping_ ? added.intersection(clip_) : added;
    if (r.empty()) return;
    uint32_t mask = maskOf(r);

    int32_t i = 0;
    while (i < count_) {
        Entry &e = entries_[size_t(i)];
        if (!overlaps(r, mask, e)) {
            ++i;
            continue;
        }
        const Rect er = e.rect();
        if (er.contains(r)) return;
        bool merge = r.contains(er) || (r.x0 == e.x0 && r.x1 == e.x1) || (r.y0 == e.y0 && r.y1 == e.y1);
        if (!merge) {
            int code = (r.x0 < e.x0 ? 1 : 0) | (r.x1 > e.x1 ? 2 : 0) | (r.y0 < e.y0 ? 4 : 0) | (r.y1 > e.y1 ? 8 : 0);
            // One side sticking out: keep only that part of r. Three sides: e gives up what r covers.
            // Either way the same entry is tested again; it no longer overlaps.
            switch (code) {
            case 1:
                r.x1 = e.x0 - 1;
                mask = maskOf(r);
                continue;
            case 2:
                r.x0 = e.x1 + 1;
                mask = maskOf(r);
                continue;
            case 4:
                r.y1 = e.y0 - 1;
                mask = maskOf(r);
                continue;
            case 8:
                r.y0 = e.y1 + 1;
                mask = maskOf(r);
                continue;
            case 7: resize(e, Rect{e.x0, r.y1 + 1, e.x1, e.y1}); continue;
            case 11: resize(e, Rect{e.x0, e.y0, e.x1, r.y0 - 1}); continue;
            case 13: resize(e, Rect{r.x1 + 1, e.y0, e.x1, e.y1}); continue;
            case 14: resize(e, Rect{e.x0, e.y0, r.x0 - 1, e.y1}); continue;
            default: break;
            }
        }
        r = r.united(er);
        mask = maskOf(r);
        removeEntry(i);
        i = 0;
    }

    if (count_ < kCapacity)
        store(r);
    else
        collapse(r);
    holdWholeAreaIfCheaper();
}

Rect DirtyRectList::cellRect(int32_t column, int32_t row) const {
    int32_t x0 = grid_.x0 + column * grid_.cellWidth;
    int32_t y0 = grid_.y0 + row * grid_.cellHeight;
    return Rect{x0, y0, x0 + grid_.cellWidth - 1, y0 + grid_.cellHeight - 1};
}

// The list is full: fall back to whole grid rows and cells on a large window, or to one
// bounding rectangle on a small one.
void DirtyRectList::collapse(const Rect &r) {
    if (grid_.cellWidth > 32 && grid_.cellHeight > 32) {
        uint32_t m = maskOf(r);
        for (int32_t i = 0; i < count_; ++i) m |= entries_[size_t(i)].mask;
        count_ = 0;
        area_ = 0;
        if (m == 0xFFFFFFFFu) {
            store(clip_);
            return;
        }
        for (int32_t k = 0; k < kGridRows; ++k) {
            uint32_t rowBits = 0xFFu << (8 * k);
            if ((m & rowBits) != rowBits) continue;
            Rect row{grid_.x0, grid_.y0 + k * grid_.cellHeight, clip_.x1, grid_.y0 + (k + 1) * grid_.cellHeight - 1};
            row = row.intersection(clip_);
            if (!row.empty()) store(row);
            m &= ~rowBits;
        }
        for (int32_t b = 0; b < 32; ++b) {
            if (!(m & (1u << b))) continue;
            Rect cell = cellRect(b % kGridColumns, b / kGridColumns).intersection(clip_);
            if (!cell.empty()) store(cell);
        }
        return;
    }
    Rect all = r;
    for (int32_t i = 0; i < count_; ++i) all = all.united(entries_[size_t(i)].rect());
    count_ = 0;
    area_ = 0;
    store(all);
}

}  // namespace tessary
