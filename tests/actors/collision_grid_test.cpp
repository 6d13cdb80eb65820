#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "actors/collision_grid.h"

namespace tessary {
namespace {

// A box somewhere in [-world / 2, world / 2), mostly small, sometimes spanning many cells, sometimes empty.
Rect randomBox(std::mt19937 &random, int32_t world = 4000) {
    int32_t x = int32_t(random() % uint32_t(world)) - world / 2, y = int32_t(random() % uint32_t(world)) - world / 2;
    int kind = int(random() % 20);
    if (kind == 0) return Rect::emptyRect();
    int32_t size = kind == 1 ? 1500 : kind == 2 ? 200 : 1 + int32_t(random() % 40);
    return Rect{x, y, x + size - 1, y + int32_t(random() % uint32_t(size))};
}

std::vector<uint32_t> bruteForce(const std::vector<Rect> &boxes, const Rect &area) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].intersects(area)) out.push_back(i);
    return out;
}

struct GridCase {
    const char *name;
    uint32_t boxes;
    int32_t world;
    // A far box that makes the boxes' extent too many cells to hold one by one.
    bool outlier;
};

// Queries must give exactly the boxes that meet the area, ascending and once each, while boxes move
// one at a time (often enough to place everything again) and after a build over the same order;
// with few boxes in a wide world (cells hashed), many in a narrow one (every cell its own), and
// many with one far away.
TEST(CollisionGrid, QueriesFindExactlyTheBoxesThatMeetTheArea) {
    for (GridCase c : {GridCase{"hashed", 600, 4000, false}, GridCase{"dense", 2000, 1500, false},
                       GridCase{"outlier", 2000, 1500, true}}) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(5);
        std::vector<ActorSerial> order;
        std::vector<Rect> boxes;
        for (ActorSerial s = 0; s < c.boxes; ++s) {
            order.push_back(1000 + s * 7);
            boxes.push_back(randomBox(random, c.world));
        }
        if (c.outlier) boxes.back() = Rect{1 << 20, -(1 << 20), (1 << 20) + 10, -(1 << 20) + 10};
        CollisionGrid grid;
        for (int round = 0; round < 2; ++round) {
            grid.build(order, boxes);
            for (int step = 0; step < 400; ++step) {
                uint32_t moved = random() % uint32_t(boxes.size() - c.outlier);
                // Boxes also move to just outside the placed extent.
                Rect box = random() % 3 ? randomBox(random, c.world + 400) : boxes[moved];
                EXPECT_EQ(grid.update(order[moved], box),
                          box != boxes[moved] && !(box.empty() && boxes[moved].empty()));
                boxes[moved] = box;
                Rect area = randomBox(random, c.world + 400);
                if (step % 50 == 0) area = Rect{-5000, -5000, 5000, 5000};
                std::vector<uint32_t> found;
                grid.query(area, found);
                ASSERT_EQ(found, bruteForce(boxes, area)) << "round " << round << ", step " << step;
            }
            for (size_t i = 0; i + c.outlier < boxes.size(); ++i) boxes[i] = randomBox(random, c.world);
        }
    }
    CollisionGrid grid;
    std::vector<ActorSerial> order;
    for (ActorSerial s = 0; s < 10; ++s) order.push_back(1000 + s * 7);
    grid.build(order, std::vector<Rect>(10, Rect{0, 0, 5, 5}));
    EXPECT_EQ(grid.positionOf(1000 + 7 * 5), 5);
    EXPECT_EQ(grid.positionOf(1001), -1);
    EXPECT_FALSE(grid.update(1001, Rect{0, 0, 1, 1})) << "an actor not in the grid";
}

}  // namespace
}  // namespace tessary
