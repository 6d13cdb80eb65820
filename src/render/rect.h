#pragma once
// Inclusive integer rectangles in window pixels (x right, y down), shared by the whole renderer.

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace tessary {

struct Rect {
    int32_t x0 = -1;
    int32_t y0 = -1;
    int32_t x1 = -2;
    int32_t y1 = -2;

    static constexpr Rect emptyRect() { return Rect{-1, -1, -2, -2}; }
    constexpr bool empty() const { return x1 < x0 || y1 < y0; }
    constexpr int32_t width() const { return x1 - x0 + 1; }
    constexpr int32_t height() const { return y1 - y0 + 1; }
    // Sharing at least one pixel; rectangles that only touch along an edge do not.
    constexpr bool intersects(const Rect &o) const {
        return !empty() && !o.empty() && x1 >= o.x0 && o.x1 >= x0 && y1 >= o.y0 && o.y1 >= y0;
    }
    constexpr bool contains(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    constexpr bool contains(const Rect &o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    constexpr Rect intersection(const Rect &o) const {
        return Rect{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // Smallest rectangle holding both; an empty operand is ignored.
    constexpr Rect united(const Rect &o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        return Rect{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    constexpr bool operator==(const Rect &) const = default;
};

// Readable test failure messages.
inline std::ostream &operator<<(std::ostream &out, const Rect &r) {
    return out << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}

}  // namespace tessary
