/*
 * Exercises ScriptRunner against FakeGameAccess: each test compiles a ScriptAction's source, runs
 * it for an event actor, and checks the fake actors' variables, the host's conditionalResult and
 * the fake's prepare/apply log afterwards. The fixture sets up bindings with no extra functions
 * and adds Player and Enemy. Cases cover conditions versus statements, warnings, referenced names
 * and sync flags, destroyed actors, host variables, partly failed runs, the shared empty record,
 * and a run nested inside another through a builtin.
 */
#include <gtest/gtest.h>

#include "fake_game_access.h"
#include "script/api/script_runner.h"

namespace tessary {
namespace {

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bindings.setUp({}));
        player = game.add("Player");
        enemy = game.add("Enemy");
    }
    ScriptAction action(const std::string &source) {
        ScriptAction a;
        a.source = source;
        return a;
    }

    // Declared first because game and runner take bindings by reference in their initializers, and
    // members are built in declaration order.
    ScriptBindings bindings;
    FakeGameAccess game{bindings};
    ScriptRunner runner{bindings, game};
    ActorSerial player = kNoActor, enemy = kNoActor;
};

TEST_F(RunnerTest, ConditionsAndPlainStatements) {
    struct Case {
        const char *source;
        bool compiles;
        double x;
        int32_t condition;
    } cases[] = {
        {"x > 10;", true, 12, 1}, {"x > 10;", true, 3, 0},
        {"x = 5;", true, 5, 0},   {"if (y > 2) x = 1;", true, 1, 0},  // tried as a condition, compiled as a statement
        {"x == 3;", true, 3, 1},  {"x = 1 +;", false, 7, 0},
    };
    for (const Case &c : cases) {
        // x starts at 7 where the script should change it to 1 or 5 (or fails), and otherwise at
        // the expected value: "x = 5;" moves 7 to 5, and "if (y > 2) x = 1;" with y = 3 moves 7 to
        // 1.
        game.vars(player)->x = c.x == 1 || c.x == 5 || c.x == 7 ? 7 : c.x;
        game.vars(player)->y = 3;
        ScriptAction a = action(c.source);
        EXPECT_EQ(runner.compile(a, false), c.compiles) << c.source;
        // run returns false for an action that failed to compile.
        EXPECT_EQ(runner.run(a, player, kNoActor), c.compiles) << c.source;
        if (!c.compiles) continue;
        EXPECT_DOUBLE_EQ(game.vars(player)->x, c.x) << c.source;
        EXPECT_EQ(bindings.host().conditionalResult, c.condition) << c.source;
        EXPECT_EQ(a.functionName.substr(0, 2), "ex");
    }
}

TEST_F(RunnerTest, AWarningFailsTheScript) {
    ScriptAction warned = action("if (collide) x = 1;");
    // With the third argument true, the warning makes compile fail and errorText keeps the
    // message.
    EXPECT_FALSE(runner.compile(warned, false, true));
    EXPECT_EQ(bindings.errorText(), "Warning: line 1: Possible non relational operation\n");
    EXPECT_FALSE(runner.run(warned, player, kNoActor));
    // A failed action leaves the runner usable for the next one.
    ScriptAction sibling = action("x = 9;");
    EXPECT_TRUE(runner.compile(sibling, false));
    EXPECT_TRUE(runner.run(sibling, player, kNoActor));
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 9);
}

TEST_F(RunnerTest, ReferencedActorsAndSyncFlags) {
    ScriptAction a = action("Enemy.x = width + angle; collide.y = 1; creator.x = 2; parent.x = 3;");
    ASSERT_TRUE(runner.compile(a, false, true)) << bindings.errorText();
    // Names are listed in source order, including the collide, creator and parent keywords.
    EXPECT_EQ(a.referencedActors, (std::vector<std::string>{"Enemy", "collide", "creator", "parent"}));
    // Reading width sets kNeedsSize and reading angle sets kNeedsAngle.
    EXPECT_EQ(a.syncFlags, kNeedsSize | kNeedsAngle);
    // Making Enemy the player's parent routes parent.x to the Enemy actor.
    game.actor(player).parent = enemy;
    game.vars(player)->width = 4;
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    EXPECT_DOUBLE_EQ(game.vars(enemy)->x, 3);  // parent.x wrote last
    // Enemy is prepared and applied twice, once by name and once as parent, then the event actor;
    // collide and creator have no actors and do not appear.
    EXPECT_EQ(game.log,
              "prepare Enemy 3\nprepare Enemy 3\nprepare Player 3\n"
              "apply Enemy 3\napply Enemy 3\napply Player 3\n");
    // Without a collide or creator actor, their records are the empty one.
    EXPECT_DOUBLE_EQ(bindings.engine().memory().as<ScriptActorRecord>(bindings.emptyRecord())->y, 1);
}

TEST_F(RunnerTest, DestroyedActorNameReadsTheEmptyRecord) {
    ScriptAction a = action("x = Enemy.cloneindex + 100; Enemy.y = 4;");
    ASSERT_TRUE(runner.compile(a, false, true)) << bindings.errorText();
    game.vars(enemy)->cloneindex = 7;
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 107);
    game.actor(enemy).alive = false;
    game.vars(enemy)->y = 0;
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    // Once Enemy is not alive its name reads the empty record, where cloneindex is 0, and its y
    // write goes there instead of to Enemy.
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 100);
    EXPECT_DOUBLE_EQ(game.vars(enemy)->y, 0);
}

TEST_F(RunnerTest, HostVariablesAndMusicVolume) {
    ScriptAction a = action("x = frame; y = xmouse + ymouse; textNumber = real_fps; musicvol = 0.5;");
    ASSERT_TRUE(runner.compile(a, false));
    game.frame = 42;
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 42);
    // xmouse + ymouse (33) and real_fps (30) come from the fake.
    EXPECT_DOUBLE_EQ(game.vars(player)->y, 33);
    EXPECT_DOUBLE_EQ(game.vars(player)->textNumber, 30);
    // musicvol 0.5 reaches the fake as 64; with sound off the second run leaves the volume at 100.
    EXPECT_EQ(game.volume, 64);
    game.sound = false;
    game.volume = 100;
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    EXPECT_EQ(game.volume, 100);
}

TEST_F(RunnerTest, FailedRunStillWritesBack) {
    ScriptAction a = action("int v[2]; x = 8; v[5] = 1; x = 9;");
    ASSERT_TRUE(runner.compile(a, false));
    game.log.clear();
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    // The out-of-bounds write stops the script after x = 8, so x = 9 never runs; run still returns
    // true, writes x back and leaves a message in errorText.
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 8);
    EXPECT_NE(bindings.errorText(), "");
    // Only the event actor is prepared and applied.
    EXPECT_EQ(game.log, "prepare Player 0\napply Player 0\n");
}

TEST_F(RunnerTest, SharedRecordsAreRestoredEachRun) {
    ScriptAction a = action("Actor *p = &collide; p->cloneindex = 5; strcpy(p->name, \"bad\");");
    ASSERT_TRUE(runner.compile(a, false));
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    auto *empty = bindings.engine().memory().as<ScriptActorRecord>(bindings.emptyRecord());
    // Writing through a pointer to collide changes the shared empty record, which still holds 5
    // after the run.
    EXPECT_EQ(empty->cloneindex, 5);
    ScriptAction reader = action("x = collide.cloneindex;");
    ASSERT_TRUE(runner.compile(reader, false));
    ASSERT_TRUE(runner.run(reader, player, kNoActor));
    // By the time the next script reads it, the record is back to 0.
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 0);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

// A builtin that starts another script, as an action raising an event does.
TEST(NestedRunTest, InnerRunRestoresTheOuterBindings) {
    ScriptBindings bindings;
    // The builtin is registered before the runner exists, so it reaches the runner, inner and
    // enemy through references filled in later.
    ScriptRunner *runnerPtr = nullptr;
    ScriptAction inner;
    ActorSerial enemy = kNoActor;
    ScriptApiFunctions functions;
    functions.gameFunctions.push_back({"RaiseInner", "int RaiseInner();",
                                       [&](BuiltinCall &c) { c.returnInt(runnerPtr->run(inner, enemy, kNoActor)); }});
    ASSERT_TRUE(bindings.setUp(std::move(functions)));
    FakeGameAccess game{bindings};
    ScriptRunner runner{bindings, game};
    runnerPtr = &runner;
    ActorSerial player = game.add("Player");
    enemy = game.add("Enemy");

    inner.source = "x = 50; frame = 900; conditionalResult = 7;";
    ASSERT_TRUE(runner.compile(inner, false));
    ScriptAction outer;
    outer.source = "x = 1; RaiseInner(); y = x + frame + conditionalResult;";
    ASSERT_TRUE(runner.compile(outer, false));
    ASSERT_TRUE(runner.run(outer, player, kNoActor));
    EXPECT_DOUBLE_EQ(game.vars(enemy)->x, 50);
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 1);
    // After the inner run, x is the player's again and frame is back to 5 rather than 900, while
    // conditionalResult keeps the 7 the inner script set.
    EXPECT_DOUBLE_EQ(game.vars(player)->y, 1 + 5 + 7);
    EXPECT_EQ(runner.runDepth(), 0);
}

}  // namespace
}  // namespace tessary
