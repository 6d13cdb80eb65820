#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "data/flat_key_map.h"
#include "table_model_check.h"

namespace tessary {
namespace {

// Keys `offset + stride * k` for k below `count`: runs of neighbours, keys sharing their low bits,
// and keys that differ only above bit 32 (as actor pairs do).
struct KeySpace {
    uint64_t count;
    uint64_t stride;
    uint64_t offset;
    uint64_t key(uint64_t k) const { return offset + stride * k; }
};

// Checks every key of the space (present or absent) against the model.
void expectSame(const FlatKeyMap<int> &table, const std::map<uint64_t, int> &model, const KeySpace &space) {
    testing::expectSameAsModel(table, model, space.count, [&space](uint64_t k) { return space.key(k); });
}

// Random inserts and erases over a small key space, so that runs of probed slots form, wrap around
// the end of the array and get holes shifted back, through several growths and clears.
TEST(FlatKeyMap, AgreesWithAnOrderedMapThroughInsertsErasesAndGrowth) {
    const KeySpace spaces[] = {
        {8, 1, 0}, {60, 1, 0}, {700, 1, 0}, {700, 4, 0}, {700, 64, 3}, {300, uint64_t(1) << 32, 7},
    };
    for (const KeySpace &space : spaces) {
        SCOPED_TRACE(::testing::Message() << "stride " << space.stride << ", count " << space.count);
        FlatKeyMap<int> table;
        std::map<uint64_t, int> model;
        std::mt19937 random{uint32_t(space.count + space.stride)};
        for (int step = 0; step < 6000; ++step) {
            uint64_t key = space.key(random() % space.count);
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
            if (step % 97 == 0) expectSame(table, model, space);
        }
        expectSame(table, model, space);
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
