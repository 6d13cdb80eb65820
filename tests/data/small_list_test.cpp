/*
 * Checks SmallList<uint32_t, 4> by building lists of the values 100, 101, 102 and so on at sizes
 * around the 4 in its type, where values move from in place to the heap. Each list, its copy and
 * the list it was moved into are compared with a std::vector of the same values. A separate test
 * checks that equality looks at both size and order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "data/small_list.h"

namespace tessary {
namespace {

using List = SmallList<uint32_t, 4>;

// Copies through begin() and end(), so comparing vectors also checks that iteration yields the
// values in insertion order.
std::vector<uint32_t> valuesOf(const List &list) { return {list.begin(), list.end()}; }

// Gives the same sequence as countingVector, so the two can be compared directly; a count of 3
// gives 100, 101, 102.
List counting(uint32_t count) {
    List list;
    for (uint32_t i = 0; i < count; ++i) list.push_back(100 + i);
    return list;
}

std::vector<uint32_t> countingVector(uint32_t count) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < count; ++i) v.push_back(100 + i);
    return v;
}

// Sizes below, at and past the values kept in place, where the values move to the heap.
TEST(SmallList, KeepsEveryValueInOrderWhereverItIsKept) {
    for (uint32_t count : {0u, 1u, 4u, 5u, 9u, 40u}) {
        SCOPED_TRACE(count);
        const List list = counting(count);
        EXPECT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);
        EXPECT_EQ(valuesOf(list), countingVector(count));
        if (count > 0) {
            EXPECT_EQ(list.front(), 100u);
            EXPECT_EQ(list[count - 1], 100 + count - 1);
        }

        List copy = list;
        EXPECT_EQ(copy, list);
        copy.push_back(7);  // the copy owns its values
        EXPECT_EQ(valuesOf(list), countingVector(count));

        List source = counting(count);
        List moved = std::move(source);
        EXPECT_EQ(valuesOf(moved), countingVector(count));
        // Pushing onto the moved-from list afterwards shows it is usable again and shares no
        // storage with moved, whose values stay as they were.
        EXPECT_TRUE(source.empty()) << "a list moved from is left empty, not pointing at values it gave away";
        source.push_back(1);
        EXPECT_EQ(valuesOf(source), std::vector<uint32_t>{1});
        EXPECT_EQ(valuesOf(moved), countingVector(count));
    }
}

TEST(SmallList, EqualityComparesSizeAndValues) {
    EXPECT_EQ(counting(6), counting(6));
    // Lists of 6 and 5 differ in size. The next case differs only in its last value (0 against
    // 105), and the brace pair differs only in order.
    EXPECT_FALSE(counting(6) == counting(5));
    List changed = counting(5);
    changed.push_back(0);
    EXPECT_FALSE(changed == counting(6));
    EXPECT_EQ((List{1, 2}), (List{1, 2}));
    EXPECT_FALSE((List{1, 2}) == (List{2, 1}));
}

}  // namespace
}  // namespace tessary
