/*
 * Exercises DirtyRectList, the set of screen rectangles to repaint. Each add is clipped to the
 * area given by setArea, then merged with, trimmed against or allowed to shrink the entries
 * already held, so entries stay disjoint. Every entry also carries a mask of the grid cells it
 * touches. When more than kCapacity entries would be held, the list collapses them to grid cells
 * or to one bounding rectangle. With an entry cost set, it instead holds just the whole area once
 * its entries cost more. Table cases pin exact results, and seeded random rounds check the
 * invariants.
 */
#include "render/dirty_rect_list.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tessary {
namespace {

// Entries come in storage order, which removals change, so expectations spell that order out.
std::vector<Rect> rectsOf(const DirtyRectList &list) {
    std::vector<Rect> out;
    for (const auto &e : list.entries()) out.push_back(e.rect());
    return out;
}

// setArea adds the whole window as an entry, so clear() empties the list while keeping the clip.
DirtyRectList windowList(int32_t w, int32_t h) {
    DirtyRectList list;
    list.setArea(Rect{0, 0, w - 1, h - 1});
    list.clear();
    return list;
}

struct MergeCase {
    const char *name;
    std::vector<Rect> added;
    std::vector<Rect> expected;
};

class DirtyRectMerge : public testing::TestWithParam<MergeCase> {};

// In RemoveMovesLastEntry the fourth rectangle contains the first entry, which is removed: the
// last entry {200, 200, 204, 204} moves into its slot and the new rectangle is appended.
TEST_P(DirtyRectMerge, GivesExpectedEntries) {
    DirtyRectList list = windowList(640, 480);
    for (const Rect &r : GetParam().added) list.add(r);
    EXPECT_EQ(rectsOf(list), GetParam().expected);
}

// Trims and shrinks keep every pixel in exactly one entry. In LeftOnlyTrimsNew the new {5, 12, 14,
// 15} sticks out of {10, 10, 19, 19} only on the left and is cut to {5, 12, 9, 15}. In
// ThreeSidesTopShrinksOld the new {5, 5, 24, 14} covers the old one's top across its width, so the
// old entry keeps rows 15..19. Crossing two opposite sides makes one bounding rectangle, and
// rectangles that only touch stay apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRectMerge,
    testing::Values(
        MergeCase{"OutsideClip", {{700, 10, 720, 20}, {-30, -30, -1, -1}}, {}},
        MergeCase{"ClippedToWindow", {{600, 470, 700, 500}}, {{600, 470, 639, 479}}},
        MergeCase{"SameTwice", {{3, 4, 10, 12}, {3, 4, 10, 12}}, {{3, 4, 10, 12}}},
        MergeCase{"InsideExisting", {{0, 0, 20, 20}, {5, 5, 6, 6}}, {{0, 0, 20, 20}}},
        MergeCase{"ContainsExisting", {{5, 5, 6, 6}, {0, 0, 20, 20}}, {{0, 0, 20, 20}}},
        MergeCase{"SameRows", {{0, 0, 9, 9}, {5, 0, 14, 9}}, {{0, 0, 14, 9}}},
        MergeCase{"SameColumns", {{0, 0, 9, 9}, {0, 5, 9, 14}}, {{0, 0, 9, 14}}},
        MergeCase{"RightAndBottomMerge", {{0, 0, 9, 9}, {5, 5, 14, 14}}, {{0, 0, 14, 14}}},
        MergeCase{"LeftOnlyTrimsNew", {{10, 10, 19, 19}, {5, 12, 14, 15}}, {{10, 10, 19, 19}, {5, 12, 9, 15}}},
        MergeCase{"RightOnlyTrimsNew", {{10, 10, 19, 19}, {15, 12, 24, 15}}, {{10, 10, 19, 19}, {20, 12, 24, 15}}},
        MergeCase{"TopOnlyTrimsNew", {{10, 10, 19, 19}, {12, 5, 15, 14}}, {{10, 10, 19, 19}, {12, 5, 15, 9}}},
        MergeCase{"BottomOnlyTrimsNew", {{10, 10, 19, 19}, {12, 15, 15, 24}}, {{10, 10, 19, 19}, {12, 20, 15, 24}}},
        MergeCase{"ThreeSidesTopShrinksOld", {{10, 10, 19, 19}, {5, 5, 24, 14}}, {{10, 15, 19, 19}, {5, 5, 24, 14}}},
        MergeCase{
            "ThreeSidesBottomShrinksOld", {{10, 10, 19, 19}, {5, 15, 24, 24}}, {{10, 10, 19, 14}, {5, 15, 24, 24}}},
        MergeCase{"ThreeSidesLeftShrinksOld", {{10, 10, 19, 19}, {5, 5, 14, 24}}, {{15, 10, 19, 19}, {5, 5, 14, 24}}},
        MergeCase{
            "ThreeSidesRightShrinksOld", {{10, 10, 19, 19}, {15, 5, 24, 24}}, {{10, 10, 14, 19}, {15, 5, 24, 24}}},
        MergeCase{"OppositeSidesMerge", {{10, 10, 19, 19}, {5, 12, 24, 15}}, {{5, 10, 24, 19}}},
        MergeCase{"EdgeAdjacentStaySeparate", {{0, 0, 9, 9}, {10, 0, 19, 5}}, {{0, 0, 9, 9}, {10, 0, 19, 5}}},
        // A merge restarts the scan: the grown rectangle swallows an entry it skipped before.
        MergeCase{"MergeRestartsScan", {{0, 0, 4, 4}, {10, 0, 14, 4}, {3, 0, 11, 4}}, {{0, 0, 14, 4}}},
        // The last entry moves into a merged entry's slot.
        MergeCase{"RemoveMovesLastEntry",
                  {{0, 0, 4, 4}, {100, 100, 104, 104}, {200, 200, 204, 204}, {0, 0, 4, 9}},
                  {{200, 200, 204, 204}, {100, 100, 104, 104}, {0, 0, 4, 9}}}),
    [](const testing::TestParamInfo<MergeCase> &info) { return info.param.name; });

// A 640 x 480 area gives 8 columns by 4 rows of cells, and a cell's bit is row * 8 + column. (639,
// 479) is column 7, row 3, bit 31, and {79, 119, 80, 120} touches the four cells round the corner,
// bits 0, 1, 8 and 9. An empty rectangle touches none.
TEST(DirtyRectList, MaskCoversTouchedGridCells) {
    DirtyRectList list = windowList(640, 480);  // cells of 80 x 120
    EXPECT_EQ(list.grid().cellWidth, 80);
    EXPECT_EQ(list.grid().cellHeight, 120);
    EXPECT_EQ(list.maskOf(Rect{0, 0, 0, 0}), 1u);
    EXPECT_EQ(list.maskOf(Rect{639, 479, 639, 479}), 1u << 31);
    EXPECT_EQ(list.maskOf(Rect{79, 119, 80, 120}), (1u << 0) | (1u << 1) | (1u << 8) | (1u << 9));
    EXPECT_EQ(list.maskOf(Rect{0, 0, 639, 479}), 0xFFFFFFFFu);
    EXPECT_EQ(list.maskOf(Rect::emptyRect()), 0u);
}

TEST(DirtyRectList, NewListHasNoClippingAndSmallGrid) {
    DirtyRectList list;
    EXPECT_FALSE(list.clipping());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.grid().cellWidth, 11);
    EXPECT_EQ(list.grid().cellHeight, 21);
    // Without clipping, far-away rectangles are kept as they are and still merge correctly.
    list.add(Rect{-500, -500, -400, -400});
    list.add(Rect{1000, 1000, 1100, 1100});
    // This one overlaps the first entry within its rows and sticks out only to the right, so it is
    // trimmed to start at x = -399.
    list.add(Rect{-450, -450, -300, -400});
    EXPECT_EQ(rectsOf(list),
              (std::vector<Rect>{{-500, -500, -400, -400}, {1000, 1000, 1100, 1100}, {-399, -450, -300, -400}}));
}

TEST(DirtyRectList, SetAreaAddsWholeWindow) {
    DirtyRectList list;
    list.setArea(Rect{0, 0, 199, 99});
    EXPECT_TRUE(list.clipping());
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 199, 99}}));
}

// Fills the list with 128 disjoint 2 x 2 squares spread over the window, then adds one more.
DirtyRectList overflowingList(int32_t w, int32_t h, const Rect &last) {
    DirtyRectList list = windowList(w, h);
    for (int32_t i = 0; i < DirtyRectList::kCapacity; ++i) {
        // 2 x 2 squares on a 4-pixel pitch, 16 per row over 8 rows, leave 2-pixel gaps, so none
        // merge and the list fills exactly.
        int32_t x = (i % 16) * 4, y = (i / 16) * 4;
        list.add(Rect{x, y, x + 1, y + 1});
    }
    EXPECT_EQ(list.count(), DirtyRectList::kCapacity);
    list.add(last);
    return list;
}

TEST(DirtyRectList, OverflowOnLargeWindowCollapsesToGridCells) {
    // All 128 squares lie in the top-left cell (80 x 120); the extra one in the cell of column 2, row 1.
    DirtyRectList list = overflowingList(640, 480, Rect{170, 130, 171, 131});
    // The squares span x 0..61 and y 0..29, all in cell (0, 0); (170, 130) falls in column 2 (x
    // 160..239), row 1 (y 120..239).
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 79, 119}, {160, 120, 239, 239}}));
}

TEST(DirtyRectList, OverflowOnLargeWindowKeepsFullRowsWhole) {
    DirtyRectList list = windowList(640, 480);
    for (int32_t i = 0; i < DirtyRectList::kCapacity - 1; ++i) {
        // Points every 10 pixels, 64 on y = 0 and 63 on y = 200, reach every column of rows 0 and
        // 1, so each of those rows comes back as one full-width entry.
        int32_t x = (i % 64) * 10, y = (i / 64) * 200;
        list.add(Rect{x, y, x, y});
    }
    // Fills the last slot with a point in row 3, column 0, where the overflowing point also lands;
    // row 2 gets nothing.
    list.add(Rect{0, 460, 0, 460});
    ASSERT_EQ(list.count(), DirtyRectList::kCapacity);
    list.add(Rect{5, 475, 5, 475});
    // Row 0 is covered by the points at y = 0, row 1 by y = 200, row 3 only in column 0.
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 639, 119}, {0, 120, 639, 239}, {0, 360, 79, 479}}));
}

TEST(DirtyRectList, OverflowCoveringEveryCellBecomesTheWindow) {
    DirtyRectList list = windowList(640, 480);
    for (int32_t i = 0; i < DirtyRectList::kCapacity; ++i) {
        // Points 20 apart on the row tops y = 0, 120, 240 and 360 touch all 32 cells, so the
        // collapse leaves only the whole window.
        int32_t x = (i % 32) * 20, y = (i / 32) * 120;
        list.add(Rect{x, y, x, y});
    }
    list.add(Rect{639, 479, 639, 479});
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 639, 479}}));
}

TEST(DirtyRectList, OverflowOnSmallWindowCollapsesToBoundingRectangle) {
    DirtyRectList list = overflowingList(200, 100, Rect{150, 90, 151, 91});
    EXPECT_EQ(list.grid().cellWidth, 25);
    // On this 200 x 100 area the overflow collapses to the bounding rectangle of every entry, from
    // the square at (0, 0) to the added one ending at (151, 91).
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 151, 91}}));
}

TEST(DirtyRectList, RemoveEntryAndClear) {
    DirtyRectList list = windowList(100, 100);
    list.add(Rect{0, 0, 1, 1});
    list.add(Rect{10, 10, 11, 11});
    list.add(Rect{20, 20, 21, 21});
    // Removal moves the last entry into the freed slot, so {20, 20, 21, 21} now comes first.
    list.removeEntry(0);
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{20, 20, 21, 21}, {10, 10, 11, 11}}));
    list.removeEntry(5);  // out of range: ignored
    EXPECT_EQ(list.count(), 2);
    list.clear();
    EXPECT_TRUE(list.empty());
}

// 100 x 100 window, each entry costing 1000 beside its pixels: ten 10 x 10 squares cost 11 000, no
// more than the window's 10 000 + 1000; an eleventh tips the balance.
TEST(DirtyRectList, HoldsTheClipAreaOnceItsEntriesCostMore) {
    DirtyRectList list = windowList(100, 100);
    list.setEntryCost(1000);
    // Each square costs 100 + 1000 = 1100, so ten cost 11 000, which is not more than 100 * 100 +
    // 1000, and they are kept.
    for (int32_t i = 0; i < 10; ++i) list.add(Rect{i * 10, 0, i * 10 + 9, 9});
    EXPECT_EQ(list.count(), 10);
    EXPECT_FALSE(list.holdsWholeArea());
    // An eleventh brings the entries to 12 100 > 11 000, so the list holds the window alone.
    list.add(Rect{0, 50, 9, 59});
    EXPECT_TRUE(list.holdsWholeArea());
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 99, 99}}));
    // Once the whole area is held, later adds, even ones reaching outside, leave that single entry
    // as it is.
    list.add(Rect{-20, 30, 300, 40});
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 99, 99}}));

    // Clearing starts over with separate rectangles.
    list.clear();
    EXPECT_FALSE(list.holdsWholeArea());
    list.add(Rect{0, 0, 9, 9});
    list.add(Rect{50, 50, 59, 59});
    EXPECT_EQ(list.count(), 2);
}

TEST(DirtyRectList, CostSetLaterWeighsTheEntriesAlreadyHeld) {
    DirtyRectList list = windowList(100, 100);
    for (int32_t i = 0; i < 11; ++i) list.add(Rect{i * 9, 0, i * 9 + 7, 9});
    EXPECT_EQ(list.count(), 11) << "without a cost every rectangle is kept";
    // Weighed now: 11 * (80 + 1000) = 11 880 > 11 000, so the eleven separate entries give way to
    // the window.
    list.setEntryCost(1000);
    EXPECT_EQ(rectsOf(list), (std::vector<Rect>{{0, 0, 99, 99}}));

    // A list that does not clip has no area to fall back to.
    DirtyRectList unclipped;
    // Without an area there is nothing to fall back to, so even a huge cost keeps both entries.
    unclipped.setEntryCost(1000000);
    unclipped.add(Rect{0, 0, 9, 9});
    unclipped.add(Rect{500, 500, 509, 509});
    EXPECT_FALSE(unclipped.holdsWholeArea());
    EXPECT_EQ(unclipped.count(), 2);
}

// The pixels counted against the window follow every merge, trim and shrink: after random adds,
// setting the cost gives up exactly when the entries as they stand cost more than the window.
TEST(DirtyRectList, GivesUpExactlyWhenTheEntriesAsTheyStandCostMore) {
    const int32_t w = 96, h = 64;
    std::mt19937 rng(777);
    int gaveUp = 0, kept = 0;
    for (int round = 0; round < 300; ++round) {
        DirtyRectList list = windowList(w, h);
        // Costs run 0..399 with 1..40 adds. Rectangles start up to 10 pixels outside the window
        // and reach up to 30 x 20, so clipping is exercised, and the fixed seed makes rounds
        // repeatable.
        const int64_t entryCost = int64_t(rng() % 400);
        const int adds = 1 + int(rng() % 40);
        for (int k = 0; k < adds; ++k) {
            int32_t x0 = int32_t(rng() % (w + 20)) - 10, y0 = int32_t(rng() % (h + 20)) - 10;
            list.add(Rect{x0, y0, x0 + int32_t(rng() % 30), y0 + int32_t(rng() % 20)});
        }
        int64_t cost = 0;
        for (const auto &e : list.entries()) cost += int64_t(e.rect().width()) * e.rect().height() + entryCost;
        // The rule under check: give up only when the entries cost strictly more than the window
        // plus one entry's cost.
        const bool dearer = cost > int64_t(w) * h + entryCost;
        // The weighed copy is compared with the untouched list, so a kept list must come back
        // entry for entry.
        DirtyRectList weighed = list;
        weighed.setEntryCost(entryCost);
        ASSERT_EQ(weighed.holdsWholeArea(), dearer) << "round " << round;
        if (dearer) {
            ASSERT_EQ(rectsOf(weighed), (std::vector<Rect>{{0, 0, w - 1, h - 1}}));
            ++gaveUp;
        } else {
            ASSERT_EQ(rectsOf(weighed), rectsOf(list));
            ++kept;
        }
    }
    // Both outcomes occur, or the comparison above proves little.
    EXPECT_GT(gaveUp, 20);
    EXPECT_GT(kept, 20);
}

// Whatever arrives, the entries stay disjoint, stay inside the window, and cover every added pixel.
TEST(DirtyRectList, RandomAddsKeepEntriesDisjointAndCovering) {
    const int32_t w = 96, h = 64;
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        DirtyRectList list = windowList(w, h);
        // `wanted` marks every added pixel after clipping; `covered` marks pixels of the entries,
        // and a second mark means two entries overlap.
        std::vector<uint8_t> wanted(size_t(w * h), 0);
        int adds = 1 + int(rng() % 60);
        for (int k = 0; k < adds; ++k) {
            int32_t x0 = int32_t(rng() % (w + 20)) - 10, y0 = int32_t(rng() % (h + 20)) - 10;
            Rect r{x0, y0, x0 + int32_t(rng() % 30), y0 + int32_t(rng() % 20)};
            list.add(r);
            Rect c = r.intersection(Rect{0, 0, w - 1, h - 1});
            for (int32_t y = c.y0; y <= c.y1; ++y)
                for (int32_t x = c.x0; x <= c.x1; ++x) wanted[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
        std::vector<uint8_t> covered(size_t(w * h), 0);
        for (const auto &e : list.entries()) {
            ASSERT_FALSE(e.rect().empty());
            ASSERT_TRUE((Rect{0, 0, w - 1, h - 1}).contains(e.rect()));
            // Each entry's stored mask must agree with maskOf for its current rectangle, even
            // after trims and shrinks.
            ASSERT_EQ(e.mask, list.maskOf(e.rect()));
            for (int32_t y = e.y0; y <= e.y1; ++y)
                for (int32_t x = e.x0; x <= e.x1; ++x) {
                    ASSERT_EQ(covered[size_t(y * w + x)], 0) << "pixel painted twice at " << x << "," << y;
                    covered[size_t(y) * size_t(w) + size_t(x)] = 1;
                }
        }
        for (size_t p = 0; p < wanted.size(); ++p)
            if (wanted[p]) {
                ASSERT_TRUE(covered[p]) << "pixel " << p << " lost in round " << round;
            }
    }
}

}  // namespace
}  // namespace tessary
