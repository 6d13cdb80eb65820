/*
 * Checks ActorPairSet, a set of ordered actor pairs that can also list the second members paired
 * with a given first actor. It is run against a std::set of pairs under random inserts, erases,
 * whole-actor removals and clears, and then tried on pair order and serials near the top of the
 * 32-bit range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "actors/collision_contacts.h"

namespace tessary {
namespace {

using Pair = std::pair<ActorSerial, ActorSerial>;

// Sorted so the comparison does not depend on the order in which forEachPartner visits the
// partners.
std::vector<ActorSerial> partnersOf(const ActorPairSet &pairs, ActorSerial first) {
    std::vector<ActorSerial> out;
    pairs.forEachPartner(first, [&](ActorSerial second) { out.push_back(second); });
    std::sort(out.begin(), out.end());
    return out;
}

// Checks size, every ordered pair among serials 1 to actors, and each actor's partner list against
// the model.
void expectSame(const ActorPairSet &pairs, const std::set<Pair> &model, ActorSerial actors) {
    ASSERT_EQ(pairs.size(), model.size());
    for (ActorSerial a = 1; a <= actors; ++a) {
        std::vector<ActorSerial> expected;
        for (ActorSerial b = 1; b <= actors; ++b) {
            ASSERT_EQ(pairs.contains(a, b), model.contains({a, b})) << a << "," << b;
            if (model.contains({a, b})) expected.push_back(b);
        }
        ASSERT_EQ(partnersOf(pairs, a), expected) << "partners of " << a;
    }
}

// The chains of each actor's pairs are unlinked from the middle, the head and the tail, from
// either side, and by dropping a whole actor; the set must keep answering like a plain set.
TEST(ActorPairSet, AgreesWithAPlainSetOfPairs) {
    constexpr ActorSerial kActors = 12;
    ActorPairSet pairs;
    std::set<Pair> model;
    // A fixed seed makes every run replay the same sequence of operations.
    std::mt19937 random(17);
    for (int step = 0; step < 5000; ++step) {
        ActorSerial a = 1 + random() % kActors, b = 1 + random() % kActors;
        // Of 20 outcomes, 11 insert, 7 erase, 1 drops a whole actor, and 1 clears, but only on
        // steps that are multiples of 50.
        int op = int(random() % 20);
        if (op < 11) {
            ASSERT_EQ(pairs.insert(a, b), model.insert({a, b}).second);
        } else if (op < 18) {
            ASSERT_EQ(pairs.erase(a, b), model.erase({a, b}) == 1);
        } else if (op < 19) {
            pairs.eraseActor(a);
            std::erase_if(model, [a](const Pair &p) { return p.first == a || p.second == a; });
        } else if (step % 50 == 0) {
            pairs.clear();
            model.clear();
        }
        // The full check walks every ordered pair, so it runs only every 41 steps and once at the
        // end.
        if (step % 41 == 0) expectSame(pairs, model, kActors);
    }
    expectSame(pairs, model, kActors);
}

TEST(ActorPairSet, PairsAreOrderedAndSerialsAreWholeWords) {
    ActorPairSet pairs;
    // A serial in the top bits of the 32-bit range: the pair (high, 1) is kept as given, so (1,
    // high) is a different pair that was never inserted.
    const ActorSerial high = 0xFFFFFFF0u;
    EXPECT_TRUE(pairs.insert(high, 1));
    EXPECT_FALSE(pairs.insert(high, 1));
    EXPECT_FALSE(pairs.contains(1, high));
    EXPECT_EQ(partnersOf(pairs, high), std::vector<ActorSerial>{1});
    EXPECT_TRUE(partnersOf(pairs, 1).empty()) << "only the first of a pair has it as a partner";
    // Dropping actor 1 also removes pairs where it is the second member.
    pairs.eraseActor(1);
    EXPECT_EQ(pairs.size(), 0u);
}

}  // namespace
}  // namespace tessary
