// Name lookup in a KeyedTable of 10 000 actor names against std::unordered_map with the same keys,
// and the number of allocations the lookups make (there must be none).

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/keyed_table.h"
#include "ratio_report.h"

namespace {

// Incremented by the replacement operator new, so it counts every global allocation in the
// program.
std::atomic<long> allocations{0};

std::vector<std::string> actorNames() {
    std::vector<std::string> names;
    // i = 307 gives "Enemy3.7"; the 10 000 names are all distinct.
    for (int i = 0; i < 10000; ++i) names.push_back("Enemy" + std::to_string(i / 100) + "." + std::to_string(i % 100));
    return names;
}

const std::vector<std::string> &names() {
    static const std::vector<std::string> list = actorNames();
    return list;
}

void keyedTableLookup(benchmark::State &state) {
    tessary::KeyedTable<tessary::RtString, int> table;
    // Keys are built before timing, so each lookup reuses an existing RtString instead of
    // constructing one.
    std::vector<tessary::RtString> keys;
    for (size_t i = 0; i < names().size(); ++i) {
        keys.emplace_back(names()[i].c_str());
        table.insert(keys.back(), int(i));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.find(keys[i]));
        // Cycles through the keys in insertion order, wrapping after the last.
        if (++i == keys.size()) i = 0;
    }
}

void unorderedMapLookup(benchmark::State &state) {
    std::unordered_map<std::string, int> table;
    for (size_t i = 0; i < names().size(); ++i) table.emplace(names()[i], int(i));
    size_t i = 0;
    for (auto _ : state) {
        // Looks up the std::string itself, so no key conversion is timed here either.
        benchmark::DoNotOptimize(table.find(names()[i]));
        if (++i == names().size()) i = 0;
    }
}

BENCHMARK(keyedTableLookup);
BENCHMARK(unorderedMapLookup);

// Lookups by RtString key and by plain text, counting the allocations they make.
long allocationsDuringLookups() {
    tessary::KeyedTable<tessary::RtString, int> table;
    std::vector<tessary::RtString> keys;
    for (size_t i = 0; i < names().size(); ++i) {
        keys.emplace_back(names()[i].c_str());
        table.insert(keys.back(), int(i));
    }
    // Taken after the table is filled, so only allocations made by the lookups are counted.
    long before = allocations.load();
    long found = 0;
    for (int round = 0; round < 10; ++round)
        for (size_t i = 0; i < keys.size(); ++i) {
            found += table.find(keys[i]) != nullptr;
            // The plain-text lookup of the same name.
            found += table.find(names()[i].c_str()) != nullptr;
        }
    long made = allocations.load() - before;
    // 10 rounds of 10 000 keys with two lookups each make 200 000 lookups, each hit adding one.
    if (found != long(keys.size()) * 20) std::printf("lookups missed keys\n");
    return made;
}

}  // namespace

// Counting replacements of the global allocator; they pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t size) {
    ++allocations;
    // A request for zero bytes asks malloc for one, giving a pointer to a real block.
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

int main(int argc, char **argv) {
    long made = allocationsDuringLookups();
    std::printf("allocations during 200000 name lookups: %ld\n", made);
    int status = tessary::bench::runAndReportRatios(argc, argv,
                                                    {{"keyed_table_lookup", "keyedTableLookup", "unorderedMapLookup"}});
    // Any allocation during lookups makes the program fail whatever the benchmark status.
    return made == 0 ? status : 1;
}
