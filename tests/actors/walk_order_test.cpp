#include <gtest/gtest.h>

#include <vector>

#include "actors/walk_order.h"

namespace tessary {
namespace {

// Records one round and returns, for each step, the actor predicted one and two steps ahead.
std::vector<std::pair<ActorSerial, ActorSerial>> walk(WalkOrder &order, const std::vector<ActorSerial> &round) {
    std::vector<std::pair<ActorSerial, ActorSerial>> predicted;
    for (ActorSerial serial : round) {
        order.record(serial);
        predicted.emplace_back(order.ahead(1), order.ahead(2));
    }
    return predicted;
}

TEST(WalkOrder, PredictsTheLastRoundsOrderOnceItRepeats) {
    WalkOrder order;
    const std::vector<ActorSerial> round{7, 3, 9, 4};
    for (auto [next, later] : walk(order, round)) {
        EXPECT_EQ(next, kNoActor) << "the first round has nothing to follow";
        EXPECT_EQ(later, kNoActor);
    }
    using Prediction = std::vector<std::pair<ActorSerial, ActorSerial>>;
    EXPECT_EQ(walk(order, round), (Prediction{{3, 9}, {9, 4}, {4, kNoActor}, {kNoActor, kNoActor}}));
    // An actor deleted since the last round is stepped over; a new one is not known yet.
    EXPECT_EQ(walk(order, {7, 9, 4, 12}),
              (Prediction{{3, 9}, {4, kNoActor}, {kNoActor, kNoActor}, {kNoActor, kNoActor}}));
    EXPECT_EQ(walk(order, {7, 9, 4, 12}), (Prediction{{9, 4}, {4, 12}, {12, kNoActor}, {kNoActor, kNoActor}}));
}

TEST(WalkOrder, AWalkLeavingTheLastOrderPredictsNothingAndIsLearnt) {
    WalkOrder order;
    walk(order, {1, 2, 3, 4, 5});
    auto predicted = walk(order, {1, 9, 8, 7, 6});
    EXPECT_EQ(predicted[0].first, 2u);
    for (size_t i = 1; i < predicted.size(); ++i) EXPECT_EQ(predicted[i].first, kNoActor) << i;
    EXPECT_EQ(walk(order, {1, 9, 8, 7, 6})[1].first, 8u);
}

}  // namespace
}  // namespace tessary
