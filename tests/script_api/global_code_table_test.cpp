/*
 * Checks GlobalCodeTable, which compiles named units of global script code into the engine and
 * records which symbols each unit defined. read takes several items at once and either compiles
 * them now or, with its flag set, holds them until compilePending. apply adds or redefines one
 * unit; when it fails, the earlier symbols stay and a text is left in report. A script-check
 * callback can veto a redefinition, and clear removes every unit's symbols along with the game
 * macros.
 */
#include <gtest/gtest.h>

#include "fake_game_access.h"
#include "script/api/global_code_table.h"
#include "script/api/script_runner.h"

namespace tessary {
namespace {

class GlobalCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The empty list gives the engine only its built-in bindings.
        ASSERT_TRUE(bindings.setUp({}));
        table = std::make_unique<GlobalCodeTable>(bindings);
    }
    bool has(const char *name) { return bindings.engine().hasSymbol(name); }

    ScriptBindings bindings;
    std::unique_ptr<GlobalCodeTable> table;
};

TEST_F(GlobalCodeTest, EmbeddedCodeWaitsForTheFirstFailedScript) {
    FakeGameAccess game{bindings};
    ScriptRunner runner{bindings, game};
    ActorSerial player = game.add("Player");
    // With the deferring flag the item is only queued, so hits is not yet a symbol and the first
    // compile of the action fails.
    table->read({{"counters", "int hits = 3;"}}, true);
    EXPECT_FALSE(has("hits"));
    ScriptAction a;
    a.source = "x = hits;";
    EXPECT_FALSE(runner.compile(a, false));
    table->compilePending();
    EXPECT_FALSE(table->hasPending());
    ASSERT_TRUE(runner.compile(a, true));
    ASSERT_TRUE(runner.run(a, player, kNoActor));
    EXPECT_DOUBLE_EQ(game.vars(player)->x, 3);
    ASSERT_EQ(table->units().size(), 1u);
    // Only the names the unit created are recorded as its own.
    EXPECT_EQ(table->units()[0].definedSymbols, (std::set<std::string>{"hits"}));
    // Nothing left to compile a second time.
    table->compilePending();
    EXPECT_EQ(table->units().size(), 1u);
}

TEST_F(GlobalCodeTest, FailedItemsLeaveNothingWarningsAreKept) {
    table->read({{"bad", "int good1; int bad = ;"},
                 {"warned", "int w; void f() { if (collide) w = 1; }"},
                 {"ok", "double speed = 2;"}},
                false);
    EXPECT_FALSE(has("good1"));
    EXPECT_FALSE(has("bad"));
    EXPECT_TRUE(has("w"));
    EXPECT_TRUE(has("speed"));
    // The failing item adds nothing, not even good1, which comes before the error. The item with
    // only a warning and the clean item become the two units.
    EXPECT_EQ(table->units().size(), 2u);
    table->clear();
    EXPECT_FALSE(has("w"));
    EXPECT_FALSE(has("f"));
    EXPECT_FALSE(has("speed"));
    EXPECT_TRUE(table->units().empty());
}

TEST_F(GlobalCodeTest, ConflictsAreRefusedWithTheirReport) {
    ASSERT_TRUE(table->apply("int lives; int score;", "first", true));
    // Declaring an existing variable again creates nothing, so nothing conflicts.
    EXPECT_TRUE(table->apply("int score; int level;", "second", true));
    EXPECT_EQ(table->units()[1].definedSymbols, (std::set<std::string>{"level"}));
    // A symbol another unit owns, removed behind its back, cannot be taken by a new unit.
    bindings.removeName("lives");
    EXPECT_FALSE(table->apply("int lives; int bonus;", "third", true));
    EXPECT_EQ(table->report(), "'lives' already defined in 'first'\n");
    EXPECT_TRUE(has("lives"));
    EXPECT_FALSE(has("bonus"));
    EXPECT_EQ(table->units().size(), 2u);
}

TEST_F(GlobalCodeTest, RedefinitionReplacesOrRollsBack) {
    ASSERT_TRUE(table->apply("int lives = 3;", "rules", false));
    ASSERT_TRUE(table->apply("int level = 1;", "levels", false));
    // A redefinition that fails to compile keeps the first text.
    EXPECT_FALSE(table->apply("int lives = ;", "rules", false));
    EXPECT_NE(table->report().find("Error:"), std::string::npos);
    EXPECT_TRUE(has("lives"));
    // One that takes a name another unit defines is refused with the conflict line.
    bindings.removeName("level");
    EXPECT_FALSE(table->apply("int lives; int level;", "rules", false));
    EXPECT_EQ(table->report(), "'level' already defined in 'levels'\n");
    EXPECT_TRUE(has("lives"));
    EXPECT_TRUE(has("level"));
    // A script that no longer compiles is named in the report and the old code comes back.
    table->setScriptCheck(
        [&] { return bindings.engine().hasSymbol("lives") ? std::string() : "Player->Create Actor->Script Editor\n"; });
    EXPECT_FALSE(table->apply("int hearts;", "rules", false));
    EXPECT_EQ(table->report(), "This modification can cause error on:\n\nPlayer->Create Actor->Script Editor\n");
    EXPECT_TRUE(has("lives"));
    EXPECT_FALSE(has("hearts"));
    // A clean redefinition replaces the symbols.
    table->setScriptCheck(nullptr);
    EXPECT_TRUE(table->apply("int hearts;", "rules", false));
    EXPECT_FALSE(has("lives"));
    EXPECT_TRUE(has("hearts"));
}

TEST_F(GlobalCodeTest, RedefinitionThatBreaksAnotherUnitIsUndone) {
    ASSERT_TRUE(table->apply("int base = 2;", "rules", false));
    ASSERT_TRUE(table->apply("int twice() { return base * 2; }", "helpers", false));
    // helpers calls base, so replacing "rules" with text lacking base is undone, and helpers is
    // named in the report.
    EXPECT_FALSE(table->apply("int other = 2;", "rules", false));
    EXPECT_EQ(table->report(), "This modification can cause error on:\n\nhelpers\n");
    EXPECT_TRUE(has("base"));
    EXPECT_TRUE(has("twice"));
    EXPECT_FALSE(has("other"));
}

TEST_F(GlobalCodeTest, ClearingRemovesTheGameMacros) {
    table->read({{"macros", "#define SPEED 4\nint unused;"}}, false);
    // Top-level code compiled directly needs the run flag; the empty error text afterwards shows
    // that SPEED resolved.
    bindings.engine().setRunFlag(true);
    bindings.errorText().clear();
    bindings.engine().compile("int probe = SPEED;");
    EXPECT_EQ(bindings.errorText(), "");
    bindings.engine().removeSymbol("probe");
    table->clear();
    bindings.errorText().clear();
    bindings.engine().compile("int probe2 = SPEED;");
    EXPECT_NE(bindings.errorText(), "");
    bindings.errorText().clear();
    // Built-in constants such as KEY_a and true remain after clear.
    bindings.engine().compile("int probe3 = KEY_a + true;");
    EXPECT_EQ(bindings.errorText(), "");
}

}  // namespace
}  // namespace tessary
