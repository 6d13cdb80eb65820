/*
 * Checks how resolveTarget turns an action's target name into actor serials, using a hand-built
 * TargetWorld. FakeWorld holds a registry, an active set, parent and creator maps and a clone
 * table. Each test fills these in before calling resolveTarget, which reads them only through the
 * overridden methods. The tests cover the marker names, a name shared by several actors, clone
 * names, and the TargetRules switches that drop the collide marker or the view.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "actors/target_resolution.h"

namespace tessary {
namespace {

// A TargetWorld whose answers come straight from its public maps and sets, so a test arranges the
// world by writing to them.
class FakeWorld : public TargetWorld {
public:
    // Registers a new serial under the name and adds it to the active set unless active is false,
    // which lets a test make an actor that exists but must be skipped.
    ActorSerial add(const char *name, bool active = true) {
        ActorSerial a = actors.newSerial();
        actors.addActor(a, RtString(name));
        if (active) activeSet.insert(a);
        return a;
    }
    const ActorRegistry &registry() override { return actors; }
    bool isActive(ActorSerial a) override { return activeSet.contains(a); }
    // An actor with no recorded parent reports the axis, so the Parent Actor marker has to notice
    // the axis itself and give nothing.
    ActorSerial parentOf(ActorSerial a) override { return parents.contains(a) ? parents[a] : axisActor; }
    ActorSerial creatorOf(ActorSerial a) override { return creators.contains(a) ? creators[a] : kNoActor; }
    ActorSerial axis() override { return axisActor; }
    ActorSerial view() override { return viewActor; }
    // Counts every call so a test can check which names were treated as clone names.
    ActorSerial findClone(const RtString &name) override {
        ++cloneLookups;
        return clones.contains(name.str()) ? clones[name.str()] : kNoActor;
    }

    ActorRegistry actors;
    std::set<ActorSerial> activeSet;
    std::map<ActorSerial, ActorSerial> parents, creators;
    std::map<std::string, ActorSerial> clones;
    ActorSerial axisActor = kNoActor, viewActor = kNoActor;
    int cloneLookups = 0;
};

using Serials = TargetSerials;

TEST(ResolveTargetTest, MarkersNamesAndClones) {
    FakeWorld w;
    w.axisActor = w.add("Axis");
    ActorSerial ship = w.add("Ship"), rock1 = w.add("Rock");
    // An inactive Rock sits between two active ones, so lookup by name must skip on activity, not
    // on position.
    w.add("Rock", false);
    ActorSerial rock2 = w.add("Rock");
    ActorSerial parent = w.add("Base");
    w.parents[ship] = parent;
    w.creators[ship] = rock1;
    w.clones["Ghost.3"] = rock2;
    // The first serial is the event actor and the second the collide actor, as the marker checks
    // below show.
    EventActors current{ship, rock2};

    EXPECT_EQ(resolveTarget(RtString("Event Actor"), current, w), Serials{ship});
    EXPECT_EQ(resolveTarget(RtString("Collide Actor"), current, w), Serials{rock2});
    EXPECT_EQ(resolveTarget(RtString("Parent Actor"), current, w), Serials{parent});
    EXPECT_EQ(resolveTarget(RtString("Creator Actor"), current, w), Serials{rock1});
    // Active actors of the name (not the inactive one), in creation order.
    EXPECT_EQ(resolveTarget(RtString("Rock"), current, w), (Serials{rock1, rock2}));
    // The dotted name goes to findClone, which answers rock2 from the clone table.
    EXPECT_EQ(resolveTarget(RtString("Ghost.3"), current, w), Serials{rock2});
    EXPECT_TRUE(resolveTarget(RtString("Nobody"), current, w).empty());
    EXPECT_EQ(w.cloneLookups, 1);  // names without a '.' are never looked up as clones
}

TEST(ResolveTargetTest, MarkersWithoutTheirActorGiveNothing) {
    FakeWorld w;
    w.axisActor = w.add("Axis");
    ActorSerial ship = w.add("Ship"), rock = w.add("Rock");
    // There is no collide actor, and ship has no parent or creator entry, so each marker has
    // nothing to name.
    EventActors noCollision{ship, kNoActor};
    EXPECT_TRUE(resolveTarget(RtString("Collide Actor"), noCollision, w).empty());
    EXPECT_TRUE(resolveTarget(RtString("Parent Actor"), noCollision, w).empty());  // the axis is no parent
    EXPECT_TRUE(resolveTarget(RtString("Creator Actor"), noCollision, w).empty());
    // Some operations do not know "Collide Actor".
    TargetRules noCollide;
    noCollide.collideActorKnown = false;
    // With the rule off the marker gives nothing, even though rock is a live collide actor.
    EXPECT_TRUE(resolveTarget(RtString("Collide Actor"), EventActors{ship, rock}, w, noCollide).empty());
    // A marker for an actor that is gone gives nothing.
    w.actors.removeActor(rock);
    EXPECT_TRUE(resolveTarget(RtString("Collide Actor"), EventActors{ship, rock}, w).empty());
}

// More actors of one name than an action's list keeps in place.
TEST(ResolveTargetTest, ManyActorsOfANameComeInCreationOrder) {
    FakeWorld w;
    w.axisActor = w.add("Axis");
    Serials active;
    // Nine actors share one name and the third is inactive, leaving eight expected in the order
    // they were added.
    for (int i = 0; i < 9; ++i) {
        ActorSerial s = w.add("Crowd", i != 2);
        if (i != 2) active.push_back(s);
    }
    // An empty EventActors is enough because only a plain name is resolved.
    EXPECT_EQ(resolveTarget(RtString("Crowd"), EventActors{}, w), active);
}

TEST(ResolveTargetTest, TheViewCanBeLeftOut) {
    FakeWorld w;
    w.viewActor = w.add("view");
    TargetRules noView;
    noView.viewAllowed = false;
    EventActors current{w.viewActor, kNoActor};
    // By default the view resolves by its name like any other actor.
    EXPECT_EQ(resolveTarget(RtString("view"), current, w), Serials{w.viewActor});
    EXPECT_TRUE(resolveTarget(RtString("view"), current, w, noView).empty());
    // With viewAllowed off the view is left out even when a marker, here Event Actor, points at
    // it.
    EXPECT_TRUE(resolveTarget(RtString("Event Actor"), current, w, noView).empty());
}

}  // namespace
}  // namespace tessary
