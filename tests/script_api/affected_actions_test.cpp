// Redefining global code that the game's script actions need is refused with the list of the
// actions it would break, and leaves every script compiling as before.

#include <gtest/gtest.h>

#include "../actors/action_fixtures.h"
#include "actors/actor_behaviour.h"
#include "actors/event_set.h"
#include "actors/event_set_table.h"
#include "scripted_services.h"

namespace tessary {
namespace {

using testing::ScriptedServices;

ActionRecord scriptAction(EventKind event, ActionKind kind, const char *script) {
    ActionRecord a = test::makeAction(event, kind);
    a.setText(action_field::scriptName, RtString(script));
    return a;
}

TEST(AffectedActionsTest, RedefinitionBreakingScriptsIsRefusedWithTheirPlaces) {
    ScriptedServices services;
    services.setGame(29, {testing::storedActor("Ship")});
    ActorSerial ship = services.findActor(RtString("Ship.0"), false, false, true);
    services.gameMode_ = true;
    GlobalCodeItem counters{RtString("g"), RtString("int counter;")};
    services.scripts.loadGlobalCode({counters}, false);
    ASSERT_TRUE(services.run("counter = counter + 1;", ship));  // s1 needs counter
    ASSERT_TRUE(services.run("x = 1;", ship));                  // s2 needs nothing

    ActionRecord keyed = scriptAction(EventKind::keyDown, ActionKind::conditionalAction, "s1");
    keyed.setI32(action_field::keyCode, 32);
    auto ship_set = std::make_unique<ActorEventSet>(RtString("Ship"));
    for (const ActionRecord &a : {scriptAction(EventKind::draw, ActionKind::scriptEditor, "s1"),
                                  scriptAction(EventKind::draw, ActionKind::scriptEditor, "s2"),
                                  scriptAction(EventKind::draw, ActionKind::scriptEditor, "missing"), keyed})
        ship_set->addAction(std::make_unique<ActionRecord>(a));
    auto rock_set = std::make_unique<ActorEventSet>(RtString("Rock"));
    rock_set->addAction(
        std::make_unique<ActionRecord>(scriptAction(EventKind::create, ActionKind::scriptEditor, "s1")));
    services.model.behaviour().eventSets().add(std::move(ship_set));
    services.model.behaviour().eventSets().add(std::move(rock_set));

    GlobalCodeTable &code = services.scripts.globalCode();
    EXPECT_FALSE(code.apply("int other;", "g", false));
    // A key event's text has a " (": the line stops before it.
    EXPECT_EQ(code.report(),
              "This modification can cause error on:\n\n"
              "Ship->Draw actor->Script Editor\nShip->Key Down\nRock->Create Actor->Script Editor\n");
    EXPECT_TRUE(services.scripts.bindings().engine().hasSymbol("counter"));
    EXPECT_FALSE(services.scripts.bindings().engine().hasSymbol("other"));
    // The scripts compile against the restored code and run.
    ASSERT_TRUE(services.scripts.runScript(RtString("s1"), ship, kNoActor, nullptr));

    // A redefinition that keeps what they need goes through.
    EXPECT_TRUE(code.apply("int counter; int other;", "g", false));
    EXPECT_EQ(code.report(), "");
    EXPECT_TRUE(services.scripts.bindings().engine().hasSymbol("other"));
}

}  // namespace
}  // namespace tessary
