#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "data/serial_table.h"
#include "table_model_check.h"

namespace tessary {
namespace {

// Checks every key of [first, first + count) against the model, present or absent.
void expectSame(const SerialTable<int> &table, const std::map<uint32_t, int> &model, uint32_t first, uint32_t count) {
    testing::expectSameAsModel(table, model, count, [first](uint64_t k) { return first + uint32_t(k); });
}

// Random inserts, erases and clears over key ranges that fit one page, straddle pages, empty whole
// pages (which are then freed and made again) and reach the top of the serials.
TEST(SerialTable, AgreesWithAnOrderedMapThroughInsertsErasesAndClears) {
    const std::pair<uint32_t, uint32_t> ranges[] = {{0, 8}, {1000, 60}, {0, 5000}, {UINT32_MAX - 2100, 2101}};
    for (auto [first, count] : ranges) {
        SCOPED_TRACE(::testing::Message() << "keys from " << first << ", " << count << " of them");
        SerialTable<int> table;
        std::map<uint32_t, int> model;
        std::mt19937 random{first + count};
        for (int step = 0; step < 8000; ++step) {
            const uint32_t key = first + uint32_t(random() % count);
            const int op = int(random() % 10);
            if (op < 5) {
                auto [value, added] = table.insert(key);
                ASSERT_EQ(added, !model.contains(key)) << key;
                if (added) {
                    ASSERT_EQ(*value, 0) << "a new entry starts as Value{}";
                }
                *value = step + 1;
                model[key] = step + 1;
            } else if (op < 9) {
                ASSERT_EQ(table.erase(key), model.erase(key) == 1) << key;
            } else if (step % 1000 == 999) {
                table.clear();
                model.clear();
            }
            if (step % 97 == 0) expectSame(table, model, first, count);
        }
        expectSame(table, model, first, count);
    }
}

// A page emptied by erases is freed; its serials then read as absent, and a value made again there
// starts from Value{} rather than the value the page held before.
TEST(SerialTable, AnEmptiedPageStartsAfreshWhenUsedAgain) {
    SerialTable<int> table;
    for (uint32_t key = 2048; key < 3072; ++key) *table.insert(key).first = int(key);
    *table.insert(5).first = 7;
    for (uint32_t key = 2048; key < 3072; ++key) ASSERT_TRUE(table.erase(key));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.find(2500), nullptr);
    EXPECT_FALSE(table.erase(2500));
    auto [value, added] = table.insert(2500);
    EXPECT_TRUE(added);
    EXPECT_EQ(*value, 0);
    ASSERT_NE(table.find(5), nullptr);
    EXPECT_EQ(*table.find(5), 7);
}

TEST(SerialTable, EmptyTableFindsAndErasesNothing) {
    SerialTable<int> table;
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_EQ(table.find(UINT32_MAX), nullptr);
    EXPECT_FALSE(table.erase(123456));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
}  // namespace tessary
