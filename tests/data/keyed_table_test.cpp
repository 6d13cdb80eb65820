/*
 * Exercises KeyedTable and its bucket-size helpers. It checks that the size table holds ascending
 * primes and that bucketSizeFor maps requests onto it. For the table itself it checks growth at
 * the load limit, value replacement on duplicate insert, erase results, lookup by RtString, C
 * string and string_view, insertion-ordered iteration, head insertion within a bucket, and lookups
 * after heavy erasure.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/keyed_table.h"

namespace tessary {
namespace {

TEST(BucketSizes, PrimesOfTheStatedSpacing) {
    auto table = bucketSizeTable();
    ASSERT_EQ(table.size(), 1182u);
    EXPECT_EQ(table.front(), 31u);
    EXPECT_EQ(table.back(), 299951u);
    for (size_t i = 0; i < table.size(); ++i) {
        // Trial division up to the square root proves each entry prime; with entries at most
        // 299951, d stays below 548, so d * d cannot overflow.
        for (uint32_t d = 2; d * d <= table[i]; ++d) ASSERT_NE(table[i] % d, 0u) << table[i];
        if (i > 0) {
            ASSERT_GT(table[i], table[i - 1]);
            ASSERT_LT(table[i] - table[i - 1], 400u);
        }
    }
    // A request equal to an entry returns it (661), and one beyond the table, such as 2^30, is
    // clamped to the last entry.
    EXPECT_EQ(bucketSizeFor(64), 137u);
    EXPECT_EQ(bucketSizeFor(548), 661u);
    EXPECT_EQ(bucketSizeFor(661), 661u);
    EXPECT_EQ(bucketSizeFor(1u << 30), 299951u);
}

TEST(KeyedTable, GrowsAfterSixtyPercent) {
    KeyedTable<RtString, int> table;
    for (int i = 0; i < 83; ++i) table.insert(RtString(("actor" + std::to_string(i)).c_str()), i);
    // 83 keys still sit in the default 137 buckets.
    EXPECT_EQ(table.bucketCount(), 137u);
    table.insert(RtString("actor83"), 83);
    // The 84th key moves the table to 661 buckets, the same size bucketSizeFor gives for 548, four
    // times 137; every earlier key must still be found afterwards.
    EXPECT_EQ(table.bucketCount(), 661u);
    for (int i = 0; i < 84; ++i) {
        const int *v = table.find(RtString(("actor" + std::to_string(i)).c_str()));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(*v, i);
    }
}

TEST(KeyedTable, InsertReplacesFindEraseAndTextLookup) {
    KeyedTable<RtString, std::string> table;
    EXPECT_EQ(table.find("missing"), nullptr);
    table.insert(RtString("hero"), "one");
    table.insert(RtString("hero"), "two");
    // Inserting an existing key replaces its value instead of adding a second entry.
    EXPECT_EQ(table.size(), 1u);
    ASSERT_NE(table.find("hero"), nullptr);
    EXPECT_EQ(*table.find("hero"), "two");
    EXPECT_EQ(*table.find(std::string_view("hero")), "two");
    // erase reports whether a key was removed, so a second erase of the same key returns false.
    EXPECT_TRUE(table.erase(RtString("hero")));
    EXPECT_FALSE(table.erase(RtString("hero")));
    EXPECT_EQ(table.find("hero"), nullptr);
    EXPECT_TRUE(table.empty());
}

TEST(KeyedTable, OrderedTableIteratesInInsertionOrder) {
    // Built with true as its third argument, the table iterates in insertion order: the erased
    // "mid" is skipped and "late" comes last rather than taking its place.
    KeyedTable<RtString, int> table(64, 60, true);
    const char *names[] = {"zeta", "alpha", "mid", "beta", "omega"};
    for (int i = 0; i < 5; ++i) table.insert(RtString(names[i]), i);
    table.erase(RtString("mid"));
    table.insert(RtString("late"), 9);
    std::vector<std::string> seen;
    table.forEach([&](const RtString &k, int) { seen.push_back(k.str()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"zeta", "alpha", "beta", "omega", "late"}));
}

TEST(KeyedTable, PointerAndSerialKeysHeadInsertion) {
    KeyedTable<uint32_t, int> table;
    // 1 and 138 share a bucket of 137: the later one is visited first in bucket order.
    table.insert(1u, 10);
    table.insert(138u, 20);
    std::vector<int> order;
    table.forEach([&](uint32_t, int v) { order.push_back(v); });
    EXPECT_EQ(order, (std::vector<int>{20, 10}));
    int a = 0;
    // Pointer keys work the same way; the value is found again through the same address.
    KeyedTable<int *, int> byPointer;
    byPointer.insert(&a, 5);
    EXPECT_EQ(*byPointer.find(&a), 5);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

TEST(KeyedTable, FindsEveryKeyAfterManyErasures) {
    // Similar names share bucket hashes; lookups must still find exactly the keys present.
    KeyedTable<RtString, int> table;
    auto name = [](int i) {
        return RtString(("Enemy" + std::to_string(i / 10) + "." + std::to_string(i % 10)).c_str());
    };
    // 600 keys is well past the 84 that forced the first growth, so the lookups below run on a
    // resized table.
    for (int i = 0; i < 600; ++i) table.insert(name(i), i);
    // Erasing every third key removes 200 and leaves 400; forEach must visit exactly those, so
    // erased entries leave nothing behind in the buckets.
    for (int i = 0; i < 600; i += 3) EXPECT_TRUE(table.erase(name(i)));
    for (int i = 0; i < 600; ++i) {
        const int *v = table.find(name(i));
        if (i % 3 == 0) {
            EXPECT_EQ(v, nullptr) << i;
        } else {
            ASSERT_NE(v, nullptr) << i;
            EXPECT_EQ(*v, i);
            EXPECT_NE(table.find(name(i).c_str()), nullptr);
        }
    }
    EXPECT_EQ(table.size(), 400u);
    size_t visited = 0;
    table.forEach([&](const RtString &, int) { ++visited; });
    EXPECT_EQ(visited, 400u);
}

}  // namespace
}  // namespace tessary
