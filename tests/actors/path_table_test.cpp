/*
 * Tests PathTable lookup, replacement and bulk loading against FakeSource, an in-memory
 * PathRecordSource that counts reads per name. pathByName reads an indexed record on first use and
 * keeps the shared result. The name "random path" instead reads every indexed path and picks one
 * with a draw seeded from the source's milliseconds. A record with no keys counts as no path, and
 * adding one under an existing name removes that entry. The two random generators and the mapping
 * of axis values onto an actor's path slots are checked as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "actors/path_axis.h"
#include "actors/path_table.h"
#include "game/random.h"

namespace tessary {
namespace {

// Keys fall at frames 0, 10, 20, …. A keyCount of 0 gives an empty path, which the table treats as
// none.
std::unique_ptr<MotionPath> pathNamed(const std::string &name, size_t keyCount = 2) {
    std::vector<PathKey> keys(keyCount);
    for (size_t i = 0; i < keyCount; ++i) keys[i].frame = uint16_t(i * 10);
    return std::make_unique<MotionPath>(RtString(name), 10, keys);
}

// An index of named records that counts how often each is read.
class FakeSource : public PathRecordSource {
public:
    // Names here read successfully as paths with that many keys. A count of 0 yields an empty
    // path.
    std::map<std::string, size_t> keyCounts;  // name -> keys of its record
    // Listed by the index, but reading them returns null.
    std::vector<std::string> unreadable;
    // Incremented on every readIndexedPath call, whether the read succeeds or not.
    mutable std::map<std::string, int> reads;
    // Returned as the clock, which the random-path lookup uses as its seed.
    uint32_t now = 0;

    // Readable names come in the map's sorted order, followed by the unreadable ones.
    std::vector<RtString> indexedPathNames() const override {
        std::vector<RtString> names;
        for (const auto &entry : keyCounts) names.emplace_back(entry.first);
        for (const auto &name : unreadable) names.emplace_back(name);
        return names;
    }
    std::unique_ptr<MotionPath> readIndexedPath(const RtString &name) override {
        ++reads[name.str()];
        auto found = keyCounts.find(name.str());
        return found == keyCounts.end() ? nullptr : pathNamed(found->first, found->second);
    }
    uint32_t milliseconds() const override { return now; }
};

// The second lookup returns the same pointer and the read count stays 1. "Line" is never read
// because it is never asked for through the source.
TEST(PathTable, ReadsAnIndexedPathOnceOnFirstUse) {
    PathTable table;
    FakeSource source;
    source.keyCounts = {{"Circle", 3}, {"Line", 2}};
    std::shared_ptr<const MotionPath> circle = table.pathByName(RtString("Circle"), &source);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->name(), RtString("Circle"));
    EXPECT_EQ(table.pathByName(RtString("Circle"), &source), circle);
    EXPECT_EQ(source.reads["Circle"], 1);
    EXPECT_EQ(source.reads.count("Line"), 0u);
    EXPECT_FALSE(table.pathByName(RtString("Square"), &source));
    EXPECT_FALSE(table.pathByName(RtString("Line"), nullptr)) << "without a source only loaded paths are found";
}

// Adding an empty record over "Full" removes "Full". loadAll still succeeds, and of the two
// indexed names only the keyed one is kept.
TEST(PathTable, APathWithoutKeysIsNoPath) {
    PathTable table;
    FakeSource source;
    source.keyCounts = {{"Empty", 0}, {"Full", 2}};
    EXPECT_FALSE(table.pathByName(RtString("Empty"), &source));
    table.add(pathNamed("Full"));
    table.add(pathNamed("Full", 0));
    EXPECT_FALSE(table.find(RtString("Full"))) << "an empty record of the same name removes the path";
    ASSERT_TRUE(table.loadAll(source));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_FALSE(table.find(RtString("Empty")));
}

// Entries are shared pointers, so replacing or clearing drops only the table's reference. A path
// already held keeps its old keys.
TEST(PathTable, ARecordOfTheSameNameReplacesThePathButNotWhatActorsHold) {
    PathTable table;
    table.add(pathNamed("Walk", 2));
    std::shared_ptr<const MotionPath> held = table.find(RtString("Walk"));
    table.add(pathNamed("Walk", 3));
    EXPECT_EQ(table.find(RtString("Walk"))->keys().size(), 3u);
    EXPECT_EQ(held->keys().size(), 2u);
    table.clear();
    EXPECT_EQ(held->name(), RtString("Walk"));
}

// loadAll returns false if any record fails but keeps the readable ones. A second call still fails
// on "Broken" and does not read "A" again.
TEST(PathTable, LoadAllReportsAnUnreadableRecordAndReadsTheRest) {
    PathTable table;
    FakeSource source;
    source.keyCounts = {{"A", 2}, {"B", 2}};
    source.unreadable = {"Broken"};
    EXPECT_FALSE(table.loadAll(source));
    EXPECT_EQ(table.size(), 2u);
    EXPECT_FALSE(table.loadAll(source));
    EXPECT_EQ(source.reads["A"], 1) << "loaded paths are not read again";
}

// With an empty index, or with no source at all, "random path" returns null.
TEST(RandomPath, NoPathsGiveNone) {
    PathTable table;
    FakeSource source;
    EXPECT_FALSE(table.pathByName(RtString("random path"), &source));
    EXPECT_FALSE(table.pathByName(RtString("random path"), nullptr));
}

// The pick is table.names() indexed by the first draw modulo the count. For example, at seed 0 the
// first draw is 38555 and 38555 % 5 = 0, which gives the first name.
TEST(RandomPath, ReadsEveryIndexedPathAndPicksByTheSeededDrawInTableOrder) {
    FakeSource source;
    source.keyCounts = {{"Alpha", 2}, {"Beta", 2}, {"Gamma", 2}, {"Delta", 2}, {"Epsilon", 2}};
    for (uint32_t now : {0u, 1u, 123456789u, 4000u}) {
        PathTable table;
        source.now = now;
        std::shared_ptr<const MotionPath> picked = table.pathByName(RtString("random path"), &source);
        ASSERT_TRUE(picked);
        EXPECT_EQ(table.size(), 5u) << "every indexed path is read first";
        ShuffledRandom generator;
        generator.seed(now);
        std::vector<RtString> order = table.names();
        EXPECT_EQ(picked->name(), order[generator.draw() % order.size()]) << now;
    }
}

// Each random lookup reseeds from the clock, so at a fixed time the pick repeats. Sweeping 200
// clock values must reach all three names.
TEST(RandomPath, EveryLookupReseedsAndEveryPathCanBePicked) {
    PathTable table;
    FakeSource source;
    source.keyCounts = {{"North", 2}, {"South", 2}, {"East", 2}};
    source.now = 777;
    RtString first = table.pathByName(RtString("random path"), &source)->name();
    // Reseeded with the same time, the pick repeats instead of moving on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.pathByName(RtString("random path"), &source)->name(), first);
    std::set<std::string> seen;
    for (source.now = 0; source.now < 200; ++source.now)
        seen.insert(table.pathByName(RtString("random path"), &source)->name().str());
    EXPECT_EQ(seen.size(), 3u);
}

// Fixed seeds must reproduce these six 16-bit draws exactly, so any change to seeding or drawing
// fails here.
TEST(ShuffledRandom, DrawsFollowTheShuffledTable) {
    // Values worked out independently from the seeding and drawing rules.
    struct Case {
        uint32_t seed;
        std::vector<uint16_t> draws;
    };
    const Case cases[] = {
        {0, {38555, 58698, 20193, 3332, 54307, 29439}},
        {1, {54307, 29041, 37272, 39422, 6230, 38555}},
        {123456789, {59597, 37588, 15042, 48027, 48753, 29392}},
    };
    for (const Case &c : cases) {
        ShuffledRandom generator;
        generator.seed(c.seed);
        for (size_t i = 0; i < c.draws.size(); ++i) EXPECT_EQ(generator.draw(), c.draws[i]) << c.seed << " draw " << i;
    }
}

// Seed 1 must give this fixed sequence, and 10000 draws at seed 99 must all lie in 0..kRandMax.
TEST(LibraryRandom, GivesTheClassicSequenceUpTo32767) {
    LibraryRandom generator;
    generator.seed(1);
    for (int32_t expected : {16838, 5758, 10113, 17515, 31051}) EXPECT_EQ(generator.next(), expected);
    generator.seed(99);
    for (int i = 0; i < 10000; ++i) {
        int32_t value = generator.next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, LibraryRandom::kRandMax);
    }
}

// Axis 0 sets both slots, 2 sets only y and 1 sets only x. With x cleared, finishPath falls back
// to the y path. Values outside 0..2 give no axis.
TEST(PathAxis, AxisValuesSetTheirSlots) {
    auto a = std::shared_ptr<const MotionPath>(pathNamed("A"));
    auto b = std::shared_ptr<const MotionPath>(pathNamed("B"));
    ActorPaths paths;
    paths.set(*pathAxisFromValue(0), a);
    EXPECT_EQ(paths.x, a);
    EXPECT_EQ(paths.y, a);
    paths.set(*pathAxisFromValue(2), b);
    EXPECT_EQ(paths.x, a);
    EXPECT_EQ(paths.y, b);
    paths.set(*pathAxisFromValue(1), nullptr);
    EXPECT_EQ(paths.finishPath(), b.get()) << "with no x path, Path Finish is named by the y path";
    for (int32_t invalid : {-1, 3, 104}) EXPECT_FALSE(pathAxisFromValue(invalid)) << invalid;
}

}  // namespace
}  // namespace tessary
