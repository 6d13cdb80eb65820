/*
 * Checks ScriptBindings on a bare engine: the layout of the Actor type, the built-in constants and
 * math helpers, the binding of actor records to the event actor's names and to actor-name globals,
 * and declared actor and game variables. An expression is evaluated by compiling a probe variable
 * placed by address over a field of the host variables, so C++ reads the result back from host().
 * Records are host blocks allocated in script memory and viewed as ScriptActorRecord.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/script_actor_record.h"
#include "script/api/script_bindings.h"

namespace tessary {
namespace {

// A set-up engine whose scripts report through a string they build in script memory.
class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bindings.setUp({})); }

    // Runs `body` as the top-level code of a unit and returns the int it leaves in `out`.
    int32_t evalInt(const std::string &expression) {
        // The error text is cleared first, so any text found afterwards belongs to this expression
        // alone.
        bindings.errorText().clear();
        bindings.engine().setRunFlag(true);
        // The @ clause places _probe at the host address of conditionalResult, so the assignment
        // writes straight into that int, which is read back below. _probe is then removed so the
        // next call can declare it again.
        std::string text = "int _probe @ " +
                           std::to_string(bindings.hostAddress() + offsetof(HostVariables, conditionalResult)) +
                           "; _probe = " + expression + ";";
        bindings.engine().compile(text);
        bindings.engine().removeSymbol("_probe");
        EXPECT_EQ(bindings.errorText(), "") << expression;
        return bindings.host().conditionalResult;
    }
    double evalDouble(const std::string &expression) {
        bindings.errorText().clear();
        bindings.engine().setRunFlag(true);
        // Works like evalInt but with a double slot, using musicvol as the target field.
        std::string text = "double _probe @ " +
                           std::to_string(bindings.hostAddress() + offsetof(HostVariables, musicvol)) +
                           "; _probe = " + expression + ";";
        bindings.engine().compile(text);
        bindings.engine().removeSymbol("_probe");
        EXPECT_EQ(bindings.errorText(), "") << expression;
        return bindings.host().musicvol;
    }
    ScriptActorRecord *record(uint32_t address) { return bindings.engine().memory().as<ScriptActorRecord>(address); }

    ScriptBindings bindings;
};

TEST_F(BindingsTest, ActorTypeHasTheMeasuredLayout) {
    EXPECT_EQ(evalInt("sizeof(Actor)"), 496);
    EXPECT_EQ(bindings.recordSize(), 496u);
    bindings.engine().setRunFlag(true);
    bindings.engine().compile("Actor _a;");
    for (auto [member, offset] : {std::pair{"text", 160},
                                  {"name", 416},
                                  {"clonename", 449},
                                  {"cloneindex", 492},
                                  {"animindex", 104},
                                  {"width", 144},
                                  {"textNumber", 152}})
        EXPECT_EQ(evalInt(std::string("(char *)&_a.") + member + " - (char *)&_a"), offset) << member;
    // The fixed type has 26 bindings; the last two sit at the clonename and cloneindex offsets
    // measured above.
    ASSERT_EQ(bindings.bindings().size(), 26u);
    EXPECT_EQ(bindings.bindings()[24].offset, 449u);
    EXPECT_EQ(bindings.bindings()[25].offset, 492u);
}

TEST_F(BindingsTest, ConstantsAndPi) {
    // PI is the six-decimal value, which is why radtodeg(PI) below comes out as 180.0000198, while
    // degtorad(180) gives pi to twelve places.
    EXPECT_DOUBLE_EQ(evalDouble("PI"), 3.141593);
    EXPECT_NEAR(evalDouble("degtorad(180)"), 3.14159265358979, 1e-12);
    for (auto [name, value] : {std::pair{"true", 1},
                               {"EVENTALL", -1},
                               {"EVENTCOLLISIONFINISH", 131072},
                               {"DONT_DRAW_ONLY", 2},
                               {"USE_SPECIFIED_MASS", 4},
                               {"CLONE_NAME", 42},
                               {"KEY_a", 97},
                               {"KEY_z", 122},
                               {"KEY_9", 57},
                               {"KEY_PAD_9", 265},
                               {"KEY_F15", 296},
                               {"KEY_POCKET_AUX8", 415},
                               {"KEY_EURO", 321},
                               {"KEY_UP", 273},
                               {"SEEK_END", 2}})
        EXPECT_EQ(evalInt(name), value) << name;
    EXPECT_DOUBLE_EQ(evalDouble("HUGE_VAL"), 1.0e38);
}

TEST_F(BindingsTest, MathHelpersAtTheirEdges) {
    struct Case {
        const char *expression;
        double value;
    } cases[] = {
        {"round(2.5)", 3},
        {"round(-2.5)", -2},
        {"round(2.49)", 2},
        {"direction(0, 0, 10, 0)", 0},
        {"direction(0, 0, 0, 10)", 270},
        {"direction(0, 0, -10, 0)", 180},
        {"direction(0, 0, 0, -10)", 90},
        {"direction(3, 3, 3, 3)", 0},
        {"direction(0, 0, 1, 1)", 315},
        {"min(1, 2)", 1},
        {"max(1, 2)", 2},
        {"sign(-3)", -1},
        {"sign(0)", 0},
        {"abs(-2.5)", 2.5},
        {"distance(0, 0, 3, 4)", 5},
        {"radtodeg(PI)", 180.0000198478},
        {"rand(0)", 0},
    };
    // Each case is checked to within 1e-6. round takes halves upward, so 2.5 becomes 3 but -2.5
    // becomes -2. direction counts degrees with y growing downward, so (0, 10) is 270 and (1, 1)
    // is 315, and equal points give 0.
    for (const Case &c : cases) EXPECT_NEAR(evalDouble(c.expression), c.value, 1e-6) << c.expression;
    double r = evalDouble("rand(10)");
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 10);

    bindings.engine().setRunFlag(true);
    // Adding a length-4 vector at 90 degrees to a length-3 vector at 0 gives magnitude 5 and angle
    // atan(4/3), about 53.13 degrees; both results are written back through the pointers.
    bindings.engine().compile("double _an = 0, _mag = 3; vectoradd(&_an, &_mag, 90, 4);");
    EXPECT_NEAR(evalDouble("_mag"), 5, 1e-9);
    EXPECT_NEAR(evalDouble("_an"), 53.130102354, 1e-6);
    // A pointer before its variable is the VM's own READ fault.
    bindings.errorText().clear();
    bindings.engine().compile("double _v[2]; vectoradd(_v - 1, _v, 0, 1);");
    EXPECT_EQ(bindings.errorText(), "READ: attempted before allowed access area\n");
}

TEST_F(BindingsTest, EventActorVariablesFollowTheBoundRecord) {
    uint32_t a = bindings.engine().allocateHostBlock(bindings.recordSize());
    ScriptActorRecord *rec = record(a);
    rec->x = 12.5;
    rec->cloneindex = 3;
    copyToField(rec->name, sizeof rec->name, "Ship");
    // From here on, bare member names such as x, cloneindex and name in scripts read and write
    // this record.
    bindings.bindEventActor(a);
    EXPECT_DOUBLE_EQ(evalDouble("x"), 12.5);
    EXPECT_EQ(evalInt("cloneindex"), 3);
    EXPECT_EQ(evalInt("strcmp(name, \"Ship\")"), 0);
    evalInt("x = 40");
    EXPECT_DOUBLE_EQ(rec->x, 40);
    // The string members carry the member's bounds: copying past them is refused.
    bindings.errorText().clear();
    // clonename follows name at offset 449, so its first byte still being 0 shows nothing was
    // written past name.
    bindings.engine().compile("strcpy(name, \"a name far longer than the thirty-three bytes of the member\");");
    EXPECT_NE(bindings.errorText(), "");
    EXPECT_EQ(rec->clonename[0], 0);
}

TEST_F(BindingsTest, SharedRecordsAreRestored) {
    ScriptActorRecord *invalid = record(bindings.invalidRecord());
    EXPECT_STREQ(invalid->name, "invalid actor");
    EXPECT_EQ(invalid->cloneindex, -1);
    invalid->cloneindex = 7;
    copyToField(invalid->name, sizeof invalid->name, "x");
    // Restoring rewrites the invalid record's name and cloneindex after a script may have altered
    // them.
    bindings.restoreSharedRecords();
    EXPECT_STREQ(invalid->name, "invalid actor");
    EXPECT_EQ(invalid->cloneindex, -1);
    EXPECT_EQ(record(bindings.emptyRecord())->cloneindex, 0);
}

TEST_F(BindingsTest, ActorNamesAreRewrittenInPlace) {
    uint32_t first = bindings.engine().allocateHostBlock(bindings.recordSize());
    uint32_t second = bindings.engine().allocateHostBlock(bindings.recordSize());
    record(first)->y = 1;
    record(second)->y = 2;
    ASSERT_TRUE(bindings.bindActorName("Enemy", first));
    // The cell is kept to show that rebinding reuses the same global cell and only its target
    // record changes.
    Value *cell = bindings.engine().globalCell("Enemy");
    EXPECT_DOUBLE_EQ(evalDouble("Enemy.y"), 1);
    ASSERT_TRUE(bindings.bindActorName("Enemy", second));
    EXPECT_EQ(bindings.engine().globalCell("Enemy"), cell);
    EXPECT_DOUBLE_EQ(evalDouble("Enemy.y"), 2);
    bindings.removeName("Enemy");
    EXPECT_FALSE(bindings.engine().hasSymbol("Enemy"));
}

TEST_F(BindingsTest, DeclaredActorVariablesGrowTheRecord) {
    uint32_t oldInvalid = bindings.invalidRecord();
    uint32_t newSize = 0;
    bindings.setRecordSizeListener([&](uint32_t size) { newSize = size; });
    ASSERT_TRUE(bindings.loadActorVariables(
        {{"score", 1}, {"lives", 0}, {"tag", 2}, {"", 1}, {"score", 0}, {"while", 1}, {"x", 1}, {"bad", 7}}));
    ASSERT_EQ(bindings.actorVariables().size(), 3u);
    // The expected size adds 8, 4 and 256 bytes for the three kept variables, plus a further 4
    // bytes, on top of the fixed 496.
    EXPECT_EQ(newSize, 496u + 8 + 4 + 256 + 4);
    EXPECT_EQ(uint32_t(evalInt("sizeof(Actor)")), newSize);
    EXPECT_EQ(bindings.recordSize(), newSize);
    // The shared invalid record is reallocated at the new size and still carries its contents, as
    // checked below.
    EXPECT_NE(bindings.invalidRecord(), oldInvalid);
    ASSERT_EQ(bindings.bindings().size(), 29u);
    // The first declared variable starts right after the fixed record.
    EXPECT_EQ(bindings.bindings()[26].offset, 496u);

    uint32_t a = bindings.engine().allocateHostBlock(bindings.recordSize());
    bindings.bindEventActor(a);
    ASSERT_TRUE(bindings.bindActorName("Player", a));
    evalInt("score = 2.5");
    EXPECT_DOUBLE_EQ(evalDouble("Player.score"), 2.5);
    evalInt("strcpy(tag, \"hi\")");
    EXPECT_EQ(evalInt("strlen(Player.tag)"), 2);
    EXPECT_STREQ(record(bindings.invalidRecord())->name, "invalid actor");

    // A later load starts again from the fixed type.
    ASSERT_TRUE(bindings.loadActorVariables({}));
    EXPECT_EQ(evalInt("sizeof(Actor)"), 496);
    EXPECT_FALSE(bindings.engine().hasSymbol("score"));
}

TEST_F(BindingsTest, GameVariablesAndRefusedNames) {
    ASSERT_TRUE(bindings.declareGameVariable("lives", 0, 0));
    ASSERT_TRUE(bindings.declareGameVariable("table", 1, 4));
    ASSERT_TRUE(bindings.declareGameVariable("names", 2, 3));
    ASSERT_EQ(bindings.gameVariables().size(), 3u);
    // A count of 0 means one element. Sizes are 4 bytes for type 0, 8 for type 1 and 256 for type
    // 2, times the count: 4, then 4 × 8 = 32, then 3 × 256 = 768.
    EXPECT_EQ(bindings.gameVariables()[0].size, 4u);
    EXPECT_EQ(bindings.gameVariables()[1].size, 32u);
    EXPECT_EQ(bindings.gameVariables()[2].size, 3u * 256);
    evalInt("lives = 9");
    EXPECT_EQ(*bindings.engine().memory().as<int32_t>(bindings.gameVariables()[0].address), 9);

    // The refused names are record members, host variables, an existing game variable, the empty
    // name and a keyword.
    for (const char *refused : {"pathxpos", "textNumber", "name", "clonename", "cloneindex", "real_fps",
                                "conditionalResult", "collide", "parent", "creator", "x", "frame", "lives", "", "for"})
        EXPECT_FALSE(bindings.declareGameVariable(refused, 0, 0)) << refused;
    // A long name still fits the formatted declaration texts.
    std::string longName(200, 'v');
    EXPECT_TRUE(bindings.declareGameVariable(longName, 1, 2));
    // Type 1 with a count of 2 takes 2 × 8 = 16 bytes.
    EXPECT_EQ(bindings.gameVariables().back().size, 16u);
    bindings.removeGameVariable(longName);
    bindings.removeName(longName);
    // Type 3 and an element count of two billion are both refused, and the refused huge variable
    // leaves no symbol behind.
    EXPECT_FALSE(bindings.declareGameVariable("odd", 3, 0));
    EXPECT_FALSE(bindings.declareGameVariable("huge", 1, 2000000000));
    EXPECT_FALSE(bindings.engine().hasSymbol("huge"));
    EXPECT_EQ(bindings.gameVariables().size(), 3u);
}

}  // namespace
}  // namespace tessary
