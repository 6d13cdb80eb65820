/*
 * Checks keyEventReceivers, which returns the serials of processed actors whose sets are in the
 * table's list for the key event. The result goes set by set in the order the sets were added, and
 * then in registration order within each set, as ship1, ship2, rock shows.
 */
#include <gtest/gtest.h>

#include "action_fixtures.h"
#include "actors/key_routing.h"

namespace tessary {
namespace {

using namespace test;

std::unique_ptr<ActorEventSet> setWith(const char *name, std::initializer_list<ActionRecord> actions) {
    auto set = std::make_unique<ActorEventSet>(RtString(name));
    for (const ActionRecord &a : actions) set->addAction(std::make_unique<ActionRecord>(a));
    return set;
}

TEST(KeyRoutingTest, ProcessedActorsOfTheListedSetsInSetOrder) {
    EventSetTable sets;
    sets.add(setWith("Ship", {keyEvent(EventKind::keyDown, 32), keyEvent(EventKind::keyUp, 32)}));
    sets.add(setWith("Tree", {}));
    sets.add(setWith("Rock", {keyEvent(EventKind::keyDown, kAnyKey)}));
    ActorRegistry registry;
    ActorSerial rock = registry.newSerial(), ship1 = registry.newSerial(), ship2 = registry.newSerial();
    ActorSerial tree = registry.newSerial(), hidden = registry.newSerial();
    registry.addActor(rock, RtString("Rock"));
    registry.addActor(ship1, RtString("Ship"));
    registry.addActor(ship2, RtString("Ship"));
    registry.addActor(tree, RtString("Tree"));
    registry.addActor(hidden, RtString("Ship"));
    // Only these four are processed, so `hidden` gets no key events although it is a Ship.
    for (ActorSerial a : {rock, ship1, ship2, tree}) registry.startProcessing(a);  // `hidden` is out of view

    EXPECT_EQ(keyEventReceivers(sets, registry, EventKind::keyDown), (std::vector<ActorSerial>{ship1, ship2, rock}));
    EXPECT_EQ(keyEventReceivers(sets, registry, EventKind::keyUp), (std::vector<ActorSerial>{ship1, ship2}));
    // Other event kinds have no key list, so no actors are returned.
    EXPECT_TRUE(keyEventReceivers(sets, registry, EventKind::timer).empty());

    // A set released by its last actor no longer routes keys.
    ActorEventSet *rockSet = sets.find(RtString("Rock"));
    // One use and then one release makes this the last release, so Rock leaves the key-down list.
    sets.use(*rockSet);
    sets.release(rockSet);
    EXPECT_EQ(keyEventReceivers(sets, registry, EventKind::keyDown), (std::vector<ActorSerial>{ship1, ship2}));
}

}  // namespace
}  // namespace tessary
