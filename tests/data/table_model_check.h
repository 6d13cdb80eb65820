#pragma once
// Compares a table with an ordered map kept beside it as the model: the same size, and for each key
// of a space (present or absent) the same answer.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace tessary::testing {

// `keyAt(k)` gives the k-th key of the space, for k below `count`.
template <class Table, class Key, class KeyAt>
void expectSameAsModel(const Table &table, const std::map<Key, int> &model, uint64_t count, KeyAt keyAt) {
    ASSERT_EQ(table.size(), model.size());
    for (uint64_t k = 0; k < count; ++k) {
        const Key key = keyAt(k);
        auto it = model.find(key);
        const int *found = table.find(key);
        if (it == model.end()) {
            ASSERT_EQ(found, nullptr) << key;
        } else {
            ASSERT_NE(found, nullptr) << key;
            ASSERT_EQ(*found, it->second) << key;
        }
    }
}

}  // namespace tessary::testing
