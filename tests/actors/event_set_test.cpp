/*
 * Tests ActorEventSet's lookups over its actions and EventSetTable's handling of the sets it
 * holds. Actions are added one at a time through addAction, which returns the stored record. The
 * tests then query by event kind through the plain, key, button and name lookups, and compare tags
 * in stored order. The table tests follow sets through add, use and release, replacement by a
 * newer set of the same name, the key-down and key-up lists, and setFor with and without creation.
 * The format of timerKey and the moving of unknown animation-finish actions to the any-animation
 * key are also checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixtures.h"
#include "actors/event_set.h"
#include "actors/event_set_table.h"

namespace tessary {
namespace {

using namespace test;

// The tags are kept in list order, so comparing them also checks the order of the list.
std::vector<std::string> tags(const ActionList &list) {
    std::vector<std::string> out;
    for (const ActionRecord *a : list) out.push_back(tagOf(*a));
    return out;
}

// The copy in the new record is the one the set stores. Edits through the returned reference, such
// as `stray.setU8` below, change the stored action.
ActionRecord &add(ActorEventSet &set, ActionRecord a) { return set.addAction(std::make_unique<ActionRecord>(a)); }

using Tags = std::vector<std::string>;

// draw1 and draw2 are separated by eleven other actions, so the draw list must keep stored order
// rather than grouping by insertion.
TEST(ActorEventSetTest, ActionsAreIndexedByEventAndKeyInStoredOrder) {
    ActorEventSet set(RtString("Ship"));
    add(set, tagged(makeAction(EventKind::draw, ActionKind::moveTo), "draw1"));
    add(set, tagged(keyEvent(EventKind::keyDown, 273), "up1"));
    add(set, tagged(keyEvent(EventKind::keyDown, kAnyKey), "any"));
    add(set, tagged(keyEvent(EventKind::keyDown, 273), "up2"));
    add(set, tagged(keyEvent(EventKind::keyUp, 273), "release"));
    add(set, tagged(namedEvent(EventKind::timer, "tick"), "tick1"));
    add(set, tagged(namedEvent(EventKind::animationFinish, "walk"), "walk"));
    add(set, tagged(namedEvent(EventKind::activation, kAllActors), "all"));
    add(set, tagged(makeAction(EventKind::create, ActionKind::createTimer), "create"));
    add(set, tagged(makeAction(EventKind::destroy, ActionKind::playSound), "destroy"));
    add(set, tagged(makeAction(EventKind::outOfVision, ActionKind::destroyActor), "out"));
    add(set, tagged(mouseEvent(EventKind::mouseUp, 2, 0), "middleUp"));
    add(set, tagged(makeAction(EventKind::draw, ActionKind::moveTo), "draw2"));

    EXPECT_EQ(tags(set.plainActions(EventKind::draw)), (Tags{"draw1", "draw2"}));
    EXPECT_EQ(tags(set.keyActions(EventKind::keyDown, 273)), (Tags{"up1", "up2"}));
    // The any-key action has its own entry and is not merged into the list for key 273.
    EXPECT_EQ(tags(set.keyActions(EventKind::keyDown, kAnyKey)), (Tags{"any"}));
    EXPECT_EQ(tags(set.keyActions(EventKind::keyUp, 273)), (Tags{"release"}));
    EXPECT_TRUE(set.keyActions(EventKind::keyUp, 274).empty());
    EXPECT_EQ(tags(set.actionsFor(EventKind::timer, RtString("tick"))), (Tags{"tick1"}));
    EXPECT_EQ(tags(set.actionsFor(EventKind::animationFinish, RtString("walk"))), (Tags{"walk"}));
    EXPECT_EQ(tags(set.actionsFor(EventKind::activation, RtString(kAllActors))), (Tags{"all"}));
    EXPECT_EQ(tags(set.plainActions(EventKind::create)), (Tags{"create"}));
    EXPECT_EQ(tags(set.plainActions(EventKind::destroy)), (Tags{"destroy"}));
    EXPECT_EQ(tags(set.plainActions(EventKind::outOfVision)), (Tags{"out"}));
    EXPECT_EQ(tags(set.buttonActions(EventKind::mouseUp, 2)), (Tags{"middleUp"}));
    // A mouse-up action on button 2 does not appear under mouse-down.
    EXPECT_TRUE(set.buttonActions(EventKind::mouseDown, 2).empty());
    EXPECT_TRUE(set.hasKeyDownActions());
    EXPECT_TRUE(set.hasKeyUpActions());
    ASSERT_EQ(set.actions().size(), 13u);
    // positionInSet is the action's index in the set: the fifth action added, "release", has 4.
    EXPECT_EQ(set.actions()[4]->positionInSet, 4u);
}

TEST(ActorEventSetTest, PathFinishWithoutANameAnswersAnyPath) {
    ActorEventSet set(RtString("Ship"));
    // An empty path name is stored as kAnyPath, so a lookup with the empty name finds nothing.
    ActionRecord &a = add(set, namedEvent(EventKind::pathFinish, ""));
    EXPECT_EQ(a.eventName(), RtString(kAnyPath));
    EXPECT_EQ(set.actionsFor(EventKind::pathFinish, RtString(kAnyPath)).size(), 1u);
    EXPECT_TRUE(set.actionsFor(EventKind::pathFinish, RtString("")).empty());
}

TEST(ActorEventSetTest, MouseDownCopiesItsDragByte) {
    ActorEventSet set(RtString("Ship"));
    ActionRecord &dragged = add(set, mouseEvent(EventKind::mouseDown, 1, 1));
    ActionRecord &plain = add(set, mouseEvent(EventKind::mouseDown, 1, 0));
    EXPECT_TRUE(dragged.dragFlag());
    EXPECT_FALSE(plain.dragFlag());
    // A mouse-up action keeps offset 34 as it was stored.
    ActionRecord up = mouseEvent(EventKind::mouseUp, 1, 1);
    // The drag byte is copied only for mouse-down, so a mouse-up action stored with 1 reports
    // false.
    EXPECT_FALSE(add(set, up).dragFlag());
    EXPECT_EQ(set.buttonActions(EventKind::mouseDown, 1).size(), 2u);
}

TEST(ActorEventSetTest, CollisionNamesAndAnyActor) {
    ActorEventSet set(RtString("Ship"));
    add(set, namedEvent(EventKind::collision, "Rock"));
    EXPECT_TRUE(set.hasCollisionActions());
    // A collision with a named actor does not set the any-actor flag.
    EXPECT_FALSE(set.hasAnyActorCollision());
    EXPECT_TRUE(set.namedInCollisions(RtString("Rock")));
    add(set, namedEvent(EventKind::collisionFinish, kAnyActor));
    EXPECT_TRUE(set.hasAnyActorCollision());
    EXPECT_TRUE(set.namedInCollisions(RtString(kAnyActor)));
    EXPECT_EQ(set.actionsFor(EventKind::collisionFinish, RtString(kAnyActor)).size(), 1u);
    // The any-actor action is filed under collisionFinish only.
    EXPECT_TRUE(set.actionsFor(EventKind::collision, RtString(kAnyActor)).empty());

    ActorEventSet quiet(RtString("Rock"));
    add(quiet, keyEvent(EventKind::keyDown, 32));
    EXPECT_FALSE(quiet.hasCollisionActions());
}

TEST(ActorEventSetTest, NumbersWithoutATableStayInTheStoredOrderOnly) {
    ActorEventSet set(RtString("Ship"));
    // After the event number is overwritten, the set has no lookup table for any of these numbers.
    for (int32_t number : {3, 4, 5, 13, 99, -1}) {
        ActionRecord a = makeAction(EventKind::draw, ActionKind::moveTo);
        a.setI32(action_field::eventKind, number);
        add(set, a);
    }
    EXPECT_EQ(set.actions().size(), 6u);
    // The actions were built as draw actions, but their overwritten numbers keep them out of the
    // draw list.
    EXPECT_TRUE(set.plainActions(EventKind::draw).empty());
    EXPECT_FALSE(set.hasKeyDownActions());
}

TEST(ActorEventSetTest, OldAnimationFinishActionsOfUnknownAnimationsAnswerAny) {
    ActorEventSet set(RtString("Ship"));
    add(set, tagged(namedEvent(EventKind::animationFinish, "gone"), "gone1"));
    add(set, tagged(namedEvent(EventKind::animationFinish, kAnyAnimation), "any"));
    add(set, tagged(namedEvent(EventKind::animationFinish, "walk"), "walk"));
    ActionRecord &stray = add(set, tagged(namedEvent(EventKind::animationFinish, "lost"), "lost"));
    stray.setU8(60, 0x7F);  // a stray byte in the header goes with the old key
    // Only "walk" is known, so "gone" and "lost" move to the any-animation key.
    set.moveUnknownAnimationFinishToAny([](const RtString &name) { return name == RtString("walk"); });
    EXPECT_EQ(tags(set.actionsFor(EventKind::animationFinish, RtString(kAnyAnimation))),
              (Tags{"gone1", "any", "lost"}));
    EXPECT_EQ(tags(set.actionsFor(EventKind::animationFinish, RtString("walk"))), (Tags{"walk"}));
    EXPECT_TRUE(set.actionsFor(EventKind::animationFinish, RtString("gone")).empty());
    EXPECT_EQ(stray.eventName(), RtString(kAnyAnimation));
    EXPECT_EQ(stray.u8(60), 0);
    EXPECT_EQ(stray.eventKind(), EventKind::animationFinish);
}

TEST(ActorEventSetTest, TimerKeysUseTwelveUpperCaseHexDigits) {
    // The number is appended as twelve zero-padded upper-case hex digits, so 0xAB gives
    // 0000000000AB.
    EXPECT_EQ(timerKey(RtString("tick"), 0xAB), RtString("tick0000000000AB"));
    // With an empty name the key is just the digits; 0xFFFFFFFF fills the last eight of them.
    EXPECT_EQ(timerKey(RtString(""), 0xFFFFFFFF), RtString("0000FFFFFFFF"));
}

std::unique_ptr<ActorEventSet> keySet(const char *name, bool down, bool up) {
    auto set = std::make_unique<ActorEventSet>(RtString(name));
    if (down) {
        // Several Key Down actions must not list the set several times.
        set->addAction(std::make_unique<ActionRecord>(keyEvent(EventKind::keyDown, 32)));
        set->addAction(std::make_unique<ActionRecord>(keyEvent(EventKind::keyDown, 33)));
    }
    if (up) set->addAction(std::make_unique<ActionRecord>(keyEvent(EventKind::keyUp, 32)));
    return set;
}

TEST(EventSetTableTest, KeyListsHoldEachSetOnce) {
    EventSetTable table;
    ActorEventSet &ship = table.add(keySet("Ship", true, true));
    ActorEventSet &rock = table.add(keySet("Rock", true, false));
    table.add(keySet("Tree", false, false));
    // Each set is listed once, in the order it was added, however many key actions it has.
    EXPECT_EQ(table.keyDownSets(), (std::vector<ActorEventSet *>{&ship, &rock}));
    EXPECT_EQ(table.keyUpSets(), (std::vector<ActorEventSet *>{&ship}));
    EXPECT_EQ(table.find(RtString("Tree"))->name(), RtString("Tree"));
}

TEST(EventSetTableTest, TheLastUserDeletesTheSetFromEveryList) {
    EventSetTable table;
    ActorEventSet &ship = table.add(keySet("Ship", true, true));
    // After two uses and one release the set is still there. The second release deletes it from
    // the name lookup and both key lists.
    table.use(ship);
    table.use(ship);
    table.release(&ship);
    EXPECT_EQ(table.find(RtString("Ship")), &ship);
    EXPECT_EQ(table.keyDownSets().size(), 1u);
    table.release(&ship);
    EXPECT_EQ(table.find(RtString("Ship")), nullptr);
    EXPECT_TRUE(table.keyDownSets().empty());
    EXPECT_TRUE(table.keyUpSets().empty());
    EXPECT_EQ(table.size(), 0u);
}

TEST(EventSetTableTest, ASetThatGaveWayToANewerOneLeavesOnlyItsOwnEntries) {
    EventSetTable table;
    ActorEventSet &old = table.add(keySet("Ship", true, false));
    table.use(old);
    // A newer set of the same name takes over the name while the old one, still in use, stays in
    // the table.
    ActorEventSet &newer = table.add(keySet("Ship", true, false));
    EXPECT_EQ(table.find(RtString("Ship")), &newer);
    EXPECT_EQ(table.size(), 2u);  // the old one is still in use
    // Releasing the old set removes only its own key-list entry and leaves the name with the newer
    // set.
    table.release(&old);
    EXPECT_EQ(table.find(RtString("Ship")), &newer);
    EXPECT_EQ(table.keyDownSets(), (std::vector<ActorEventSet *>{&newer}));

    // An unused set of the same name is replaced at once.
    table.add(keySet("Ship", false, false));
    // The set it replaces was not in use, so the count drops back to 1, and the new set has no key
    // actions.
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.keyDownSets().empty());
}

TEST(EventSetTableTest, SetForCreatesOnlyWhenAsked) {
    EventSetTable table;
    GameFileIndexes indexes;
    // An empty index and no stream find nothing unless creation is asked for.
    EXPECT_EQ(table.setFor(RtString("Ghost"), indexes, nullptr, 29, false), nullptr);
    ActorEventSet *made = table.setFor(RtString("Ghost"), indexes, nullptr, 29, true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->actions().empty());
    // The created set is kept, so a later lookup without creation returns it.
    EXPECT_EQ(table.setFor(RtString("Ghost"), indexes, nullptr, 29, false), made);
}

// Far more names than the lookup filter has bits, and keys asked for in wide characters or longer
// than the short-string hash: every name finds its own list, absent names (many sharing a filter bit)
// find none, and the "Any Actor" lists kept at hand are those of the table.
TEST(ActorEventSetTest, NamedListsAreFoundAmongManyNames) {
    ActorEventSet set(RtString("Ship"));
    auto nameOf = [](int i) { return "rock." + std::to_string(i); };
    // 75 collision names, from rock.0 to rock.148 in steps of 2. The odd names are never added and
    // must find nothing.
    for (int i = 0; i < 150; i += 2)
        add(set, tagged(namedEvent(EventKind::collision, nameOf(i).c_str()), nameOf(i).c_str()));
    add(set, tagged(namedEvent(EventKind::collision, kAnyActor), "any"));
    add(set, tagged(namedEvent(EventKind::timer, "tick"), "tick"));
    for (int i = 0; i < 150; ++i) {
        Tags expected = i % 2 == 0 ? Tags{nameOf(i)} : Tags{};
        EXPECT_EQ(tags(set.actionsFor(EventKind::collision, RtString(nameOf(i).c_str()))), expected) << nameOf(i);
        EXPECT_TRUE(set.actionsFor(EventKind::collisionFinish, RtString(nameOf(i).c_str())).empty()) << nameOf(i);
    }
    const uint16_t wideTick[] = {'t', 'i', 'c', 'k'};
    // The same name built from 16-bit characters must find the list made from the narrow name.
    EXPECT_EQ(tags(set.actionsFor(EventKind::timer, RtString::fromWide(wideTick, 4))), (Tags{"tick"}));
    EXPECT_TRUE(set.actionsFor(EventKind::collision, RtString("rock.2 and a name longer than thirty-two")).empty());
    // Only the collision kind has an any-actor action.
    EXPECT_EQ(tags(set.anyActorActions(EventKind::collision)), (Tags{"any"}));
    EXPECT_TRUE(set.anyActorActions(EventKind::collisionFinish).empty());
    EXPECT_TRUE(set.anyActorActions(EventKind::timer).empty());
}

}  // namespace
}  // namespace tessary
