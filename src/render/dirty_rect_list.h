#pragma once
// The window's list of areas to repaint: at most 128 pairwise-disjoint rectangles, merged and
// trimmed as they arrive, with a coarse 8 x 4 grid mask per entry to reject far-apart pairs quickly.

#include <array>
#include <cstdint>
#include <span>

#include "render/rect.h"

namespace tessary {

class DirtyRectList {
public:
    static constexpr int32_t kCapacity = 128;
    static constexpr int32_t kGridColumns = 8;
    static constexpr int32_t kGridRows = 4;

    struct Entry {
        int32_t x0 = -1;
        int32_t y0 = -1;
        int32_t x1 = -2;
        int32_t y1 = -2;
        uint32_t mask = 0;
        Rect rect() const { return Rect{x0, y0, x1, y1}; }
    };

    struct Grid {
        int32_t x0 = 0;
        int32_t y0 = 0;
        int32_t cellWidth = 1;
        int32_t cellHeight = 1;
    };

    DirtyRectList();

    // Merges r into the list, keeping the entries disjoint.
    void add(const Rect &r);
    // The last entry moves into slot i.
    void removeEntry(int32_t i);
    void clear();

    // Repainting the entries costs their pixels plus `entryCost` for each; once that is more than
    // repainting the clip area alone, the list holds the clip area and takes further rectangles
    // at no cost. Applies at once to the entries already held. A negative cost (the default)
    // keeps every rectangle. Only a clipping list gives up.
    void setEntryCost(int64_t entryCost) {
        entryCost_ = entryCost;
        holdWholeAreaIfCheaper();
    }
    // True once the list holds the clip area because that was cheaper.
    bool holdsWholeArea() const { return wholeArea_; }

    // Clip to the window, clipping on, grid rebuilt from it, then the whole window added.
    void setArea(const Rect &window);
    void setClipRect(const Rect &clip) {
        clip_ = clip;
        wholeArea_ = false;
    }
    void setClipping(bool on) {
        clipping_ = on;
        wholeArea_ = false;
    }
    void rebuildGrid(const Rect &area);

    int32_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Entry &entry(int32_t i) const { return entries_[size_t(i)]; }
    // Entries in repaint order.
    std::span<const Entry> entries() const { return {entries_.data(), size_t(count_)}; }
    const Rect &clipRect() const { return clip_; }
    bool clipping() const { return clipping_; }
    const Grid &grid() const { return grid_; }

    // Bit (8 * row + column) for every grid cell the rectangle touches.
    uint32_t maskOf(const Rect &r) const;

private:
    void store(const Rect &r);
    void collapse(const Rect &r);
    void resize(Entry &e, const Rect &r);
    void holdWholeAreaIfCheaper();
    Rect cellRect(int32_t column, int32_t row) const;

    std::array<Entry, kCapacity> entries_{};
    int32_t count_ = 0;
    int64_t area_ = 0;  // pixels of all entries (they are disjoint)
    int64_t entryCost_ = -1;
    bool wholeArea_ = false;
    Rect clip_{0, 0, 80, 80};
    bool clipping_ = false;
    Grid grid_{};
};

}  // namespace tessary
