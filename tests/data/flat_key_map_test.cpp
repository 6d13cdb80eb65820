#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "data/flat_key_map.h"

namespace tessary {
namespace {

// Checks every key of the model and a band of absent keys against the table.
void expectSame(const FlatKeyMap<int> &table, const std::map<uint64_t, int> &model, uint64_t keyRange) {
    ASSERT_EQ(table.size(), model.size());
    for (uint64_t k = 0; k < keyRange; ++k) {
        auto it = model.find(k);
        const int *found = table.find(k);
        if (it == model.end()) {
            ASSERT_EQ(found, nullptr) << k;
        } else {
            ASSERT_NE(found, nullptr) << k;
            ASSERT_EQ(*found, it->second) << k;
        }
    }
}

// Random inserts and erases over a small key range, so that runs of probed slots form, wrap around
// the end of the array and get holes shifted back, through several growths and clears.
TEST(FlatKeyMap, AgreesWithAnOrderedMapThroughInsertsErasesAndGrowth) {
    for (uint64_t keyRange : {8u, 60u, 700u}) {
        FlatKeyMap<int> table;
        std::map<uint64_t, int> model;
        std::mt19937 random{uint32_t(keyRange)};
        for (int step = 0; step < 6000; ++step) {
            uint64_t key = random() % keyRange;
            int op = int(random() % 10);
            if (op < 5) {
                auto [value, added] = table.insert(key);
                ASSERT_EQ(added, !model.contains(key)) << key;
                if (added) {
                    ASSERT_EQ(*value, 0) << "a new entry starts as Value{}";
                }
                *value = step;
                model[key] = step;
            } else if (op < 9) {
                ASSERT_EQ(table.erase(key), model.erase(key) == 1) << key;
            } else if (step % 1000 == 999) {
                table.clear();
                model.clear();
            }
            if (step % 97 == 0) expectSame(table, model, keyRange);
        }
        expectSame(table, model, keyRange);
        size_t visited = 0;
        table.forEach([&](uint64_t key, int value) {
            ++visited;
            EXPECT_EQ(model.at(key), value);
        });
        EXPECT_EQ(visited, model.size());
    }
}

TEST(FlatKeyMap, EmptyTableFindsAndErasesNothing) {
    FlatKeyMap<int> table;
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_FALSE(table.erase(0));
    *table.insert(1ull << 40).first = 5;
    table.clear();
    EXPECT_EQ(table.find(1ull << 40), nullptr);
    EXPECT_FALSE(table.erase(1ull << 40));
    EXPECT_TRUE(table.insert(1ull << 40).second);
}

}  // namespace
}  // namespace tessary
