/*
 * Runs scripts against the real actor model through ScriptedServices, with two actors, Ship and
 * Rock, whose names are declared as script globals, and checks what the API reads and writes in
 * their records. Most tests compile and run one source with Ship as the event actor, then read the
 * records back. Others load script records from written bytes, or swap in RecordingOperations so
 * that action functions log their calls instead of acting. gameMode_ switches play mode, and
 * several tests turn it off to show which calls then do nothing.
 */
#include <gtest/gtest.h>

#include "actors/actor_operations.h"
#include "authoring/script_record_writer.h"
#include "authoring/stored_string_writer.h"
#include "game/game_control.h"
#include "script/api/script_game_system.h"
#include "scripted_services.h"

namespace tessary {
namespace {

using testing::ScriptedServices;

class GameApiTest : public testing::ActorTest {
protected:
    void SetUp() override {
        services.setGame(29, {testing::storedActor("Ship"), testing::storedActor("Rock")});
        ship = services.findActor(RtString("Ship.0"), false, false, true);
        rock = services.findActor(RtString("Rock.0"), false, false, true);
        ASSERT_NE(ship, kNoActor);
        ASSERT_NE(rock, kNoActor);
        // Declaring the names lets scripts write Rock.y or Rock.x directly, as the tests below do.
        services.scripts.declareActorName(RtString("Ship"));
        services.scripts.declareActorName(RtString("Rock"));
        services.gameMode_ = true;
    }
    bool run(const std::string &source, ActorSerial eventActor) { return services.run(source, eventActor); }
    ScriptActorRecord &vars(ActorSerial a) { return services.actor(a).vars(); }

    ScriptedServices services;
    ActorSerial ship = kNoActor, rock = kNoActor;
};

TEST_F(GameApiTest, RecordsLiveInScriptMemory) {
    // A non-zero scriptAddress shows the record was placed in script memory before any script ran.
    EXPECT_NE(services.actor(ship).variables.scriptAddress, 0u);
    ASSERT_TRUE(run("x = 12; Rock.y = 3;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).x, 12);
    EXPECT_DOUBLE_EQ(vars(rock).y, 3);
}

TEST_F(GameApiTest, GetcloneOfMissingAndLiveActors) {
    ASSERT_TRUE(
        run("Actor *m, *r; m = getclone(\"Nope.4\"); textNumber = m->cloneindex; strcpy(text, m->name);"
            "r = getclone(\"Rock.0\"); r->x = 77;",
            ship));
    // getclone of an unknown clone name hands out the shared invalid record, with cloneindex -1
    // and the name "invalid actor".
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, -1);
    EXPECT_STREQ(vars(ship).text, "invalid actor");
    EXPECT_DOUBLE_EQ(vars(rock).x, 77);
    // A later script sees the write.
    ASSERT_TRUE(run("x = Rock.x + 1;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).x, 78);
    // A script spoiling the invalid record does not change it for the next one.
    ASSERT_TRUE(run("Actor *m = getclone(\"\"); m->cloneindex = 9; strcpy(m->name, \"spoilt\");", ship));
    ASSERT_TRUE(run("Actor *m = getclone(0); textNumber = m->cloneindex; strcpy(text, m->name);", ship));
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, -1);
    EXPECT_STREQ(vars(ship).text, "invalid actor");
}

TEST_F(GameApiTest, OutsidePlayModeTheApiDoesNothing) {
    services.gameMode_ = false;
    services.keyboard().press(97, true);
    // Outside play, getLastKey reads 0 despite the pressed key, getclone returns a null pointer so
    // x becomes 1, and ActorCount gives 0.
    ASSERT_TRUE(run("textNumber = getLastKey(); x = getclone(\"Rock.0\") == 0; y = ActorCount(\"Rock\");", ship));
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 0);
    EXPECT_DOUBLE_EQ(vars(ship).x, 1);
    EXPECT_DOUBLE_EQ(vars(ship).y, 0);
}

TEST_F(GameApiTest, IndexedScriptsWithoutAFunctionNameRunEveryTime) {
    MemoryWriteStream out;
    // An empty function name makes the record plain code, and version 29 matches the game set up
    // in SetUp. Each of the three runs adds one, so textNumber ends at 3.
    writeScriptRecord(out.rw(), {"", "textNumber = textNumber + 1;", {}}, 29);
    services.addScriptRecords({{"bump", out.take()}});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(services.scripts.runScript(RtString("bump"), ship, kNoActor, nullptr)) << i;
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 3);
}

TEST_F(GameApiTest, PauseAndSuspendActAlsoOutsidePlay) {
    services.gameMode_ = false;
    // Unlike the other calls, these set the services' paused_ and suspended_ flags even with play
    // mode off.
    ASSERT_TRUE(run("PauseGameOn();", ship));
    EXPECT_TRUE(services.paused_);
    ASSERT_TRUE(run("PauseGameOff(); SuspendGame();", ship));
    EXPECT_FALSE(services.paused_);
    EXPECT_TRUE(services.suspended_);
}

TEST_F(GameApiTest, KeyboardFunctions) {
    // Key names come from the video layer's keyboard tables.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0);
    services.keyboard().press(97, true);
    services.keyboard().press(273, true);
    ASSERT_TRUE(
        run("char *keys = GetKeyState(); x = keys[KEY_a] + keys[KEY_UP] * 10 + keys[KEY_b] * 100;"
            "y = getLastKey(); strcpy(text, getKeyText(KEY_a)); textNumber = ActorCount(\"Rock\");",
            ship));
    // Pressed a and up give 1 + 1 × 10, and the unpressed b adds 0, so x is 11. The last key
    // pressed, 273, is what getLastKey returns.
    EXPECT_DOUBLE_EQ(vars(ship).x, 11);
    EXPECT_DOUBLE_EQ(vars(ship).y, 273);
    EXPECT_STREQ(vars(ship).text, "A");
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 1);
    // The key state has 418 bytes: reading past them is refused.
    EXPECT_TRUE(run("char *keys = GetKeyState(); x = keys[418];", ship));
    EXPECT_DOUBLE_EQ(vars(ship).x, 11);
    ASSERT_TRUE(run("strcpy(text, getKeyText(KEY_POCKET_A)); x = strlen(getKeyText(-5));", ship));
    EXPECT_STREQ(vars(ship).text, "POCKET A");
    SDL_Quit();
}

TEST_F(GameApiTest, DeclaredActorVariablesEnlargeLiveRecords) {
    // This is set before the load so the test can see the value survive the record being moved to
    // a larger block.
    vars(rock).x = 5;
    uint32_t before = services.actor(rock).variables.scriptAddress;
    ActorVariableDeclaration score;
    score.name = RtString("score");
    score.type = 1;
    services.scripts.loadActorVariables({score});
    // Growing the record moves Rock's block to a new address in script memory.
    EXPECT_NE(services.actor(rock).variables.scriptAddress, before);
    EXPECT_DOUBLE_EQ(vars(rock).x, 5);
    ASSERT_TRUE(run("Actor *r = getclone(\"Rock.0\"); score = 4; r->score = sizeof(Actor);", ship));
    ASSERT_TRUE(run("x = Rock.score; y = score;", ship));
    // r->score holds sizeof(Actor), now 504: the fixed 496 bytes plus 8 for score, which was
    // declared with type 1. y reads Ship's own score, 4.
    EXPECT_DOUBLE_EQ(vars(ship).x, 504);
    EXPECT_DOUBLE_EQ(vars(ship).y, 4);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

TEST_F(GameApiTest, GameControlFromScripts) {
    ASSERT_TRUE(
        run("saveVars(\"scores.dat\", \"best\"); loadVars(\"scores.dat\", 0); x = LoadGame(0);"
            "y = LoadGame(\"next.dat\"); textNumber = ExitGame(); openUrl(\"http://a.b\");",
            ship));
    // LoadGame(0) logs as "(null)" and returns 0, while a named file returns 1. A null second
    // argument to loadVars logs as an empty string.
    EXPECT_EQ(services.control.log,
              "save scores.dat best\nload scores.dat \ngame (null)\ngame next.dat\nexit\nurl http://a.b\n");
    EXPECT_DOUBLE_EQ(vars(ship).x, 0);
    EXPECT_DOUBLE_EQ(vars(ship).y, 1);
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 1);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

// Records each operation with its arguments; CreateActor hands back a chosen actor.
struct RecordingOperations : ActorOperations {
    // Holds every line in the order the script made the calls; tests compare it as a whole.
    std::string log;
    ActorSerial created = kNoActor;
    // Returns 1, so each logged operation reports success to the script.
    int note(const std::string &line) {
        log += line + "\n";
        return 1;
    }
    static std::string s(const RtString &t) { return t.str(); }
    int changeAnimation(const RtString &t, const RtString &a, int st) override {
        return note("anim " + s(t) + " " + s(a) + " " + std::to_string(st));
    }
    int changeAnimationDirection(const RtString &t, int st) override {
        return note("dir " + s(t) + " " + std::to_string(st));
    }
    int changePath(const RtString &t, const RtString &p, int axis) override {
        return note("path " + s(t) + " " + s(p) + " " + std::to_string(axis));
    }
    int collisionState(const RtString &t, int st) override { return note("coll " + s(t) + " " + std::to_string(st)); }
    int changeTransparency(const RtString &t, double v) override {
        return note("transp " + s(t) + " " + std::to_string(v));
    }
    int changeParent(const RtString &t, const RtString &p) override { return note("parent " + s(t) + " " + s(p)); }
    int changeCursor(const RtString &t, const RtString &i, int a, int b, int c, int d) override {
        return note("cursor " + s(t) + " " + s(i) + " " + std::to_string(a + b + c + d));
    }
    int createTimer(const RtString &t, const RtString &n, int ms) override {
        return note("timer " + s(t) + " " + s(n) + " " + std::to_string(ms));
    }
    int destroyTimer(const RtString &n) override { return note("untimer " + s(n)); }
    int destroyActor(const RtString &n) override { return note("destroy " + s(n)); }
    ActorSerial createActor(const RtString &a, const RtString &an, const RtString &p, const RtString &path, int x,
                            int y, bool abs) override {
        note("create " + s(a) + " " + s(an) + " " + s(p) + " " + s(path) + " " + std::to_string(x) + " " +
             std::to_string(y) + " " + std::to_string(abs));
        return created;
    }
    // The sound calls return 0 and add nothing to the log.
    int playSound(const RtString &, int, int, int) override { return 0; }
    int playMusic(const RtString &, int, int, int) override { return 0; }
    int visibilityState(const RtString &t, int st) override { return note("vis " + s(t) + " " + std::to_string(st)); }
    int followMouse(const RtString &t, int axis) override { return note("mouse " + s(t) + " " + std::to_string(axis)); }
    void runScript(const ActionRecord &) override {}
    void setText(const RtString &, const RtString &, const RtString &, int, int) override {}
    int changeZDepth(const RtString &t, double d) override { return note("z " + s(t) + " " + std::to_string(d)); }
    int eventEnable(const RtString &t, int32_t b) override { return note("on " + s(t) + " " + std::to_string(b)); }
    int eventDisable(const RtString &t, int32_t b) override { return note("off " + s(t) + " " + std::to_string(b)); }
    int toAnteriorPosition(const RtString &t) override { return note("back " + s(t)); }
    int moveTo(const RtString &t, double x, double y, double v) override {
        return note("move " + s(t) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                    std::to_string(int(v)));
    }
    int sendActivationEvent(const RtString &c) override { return note("activate " + s(c)); }
    RtString eventActorCloneName() override { return RtString(); }
    int physicalResponse(int a, int b, double c, double d, double e, double f) override {
        // a and b are joined without a space, so 2 and 3 log as "23"; c to f are summed, giving 10
        // for 1, 2, 3 and 4.
        return note("physical " + std::to_string(a) + std::to_string(b) + " " + std::to_string(c + d + e + f));
    }
    int collisionFree(const RtString &t, int x, int y) override {
        return note("free " + s(t) + " " + std::to_string(x) + " " + std::to_string(y));
    }
};

TEST_F(GameApiTest, ActionFunctionsPassTheirArguments) {
    RecordingOperations ops;
    services.scripts.setActorOperations(&ops);
    ASSERT_TRUE(
        run("x = ChangeAnimation(\"Event Actor\", \"walk\", FORWARD) + ChangeAnimation(0, \"walk\", 1);"
            "ChangeZDepth(\"Rock\", sqrt(-1)); ChangeZDepth(\"Rock\", 1e300); CreateTimer(\"Rock\", \"t\", 50);"
            "EventDisable(\"Rock\", EVENTALL); VisibilityState(\"Rock\", DONT_DRAW_ONLY);"
            "PhysicalResponse(MOVE_BOTH_ACTORS, USE_CALCULATED_MASS, 1, 2, 3, 4); DestroyActor(\"Rock.0\");"
            "y = CollisionFree(\"Rock\", -5, 7);",
            ship));
    // The first ChangeAnimation logs and returns 1. The one with a null target logs nothing and
    // adds 0, giving a total of 1.
    EXPECT_DOUBLE_EQ(vars(ship).x, 1);
    // The log shows a NaN depth passed on as 0 and 1e300 as 1e9, EVENTALL as -1 and DONT_DRAW_ONLY
    // as 2. CollisionFree returns note's 1 into y.
    EXPECT_EQ(ops.log,
              "anim Event Actor walk 4\nz Rock 0.000000\nz Rock 1000000000.000000\ntimer Rock t 50\n"
              "off Rock -1\nvis Rock 2\nphysical 23 10.000000\ndestroy Rock.0\nfree Rock -5 7\n");
    EXPECT_DOUBLE_EQ(vars(ship).y, 1);
    services.gameMode_ = false;
    ops.log.clear();
    // Out of play the operation is never reached, and the call returns 0.
    ASSERT_TRUE(run("x = DestroyActor(\"Rock\");", ship));
    EXPECT_EQ(ops.log, "");
    EXPECT_DOUBLE_EQ(vars(ship).x, 0);
}

TEST_F(GameApiTest, CreateActorHandsOutTheNewRecord) {
    RecordingOperations ops;
    services.scripts.setActorOperations(&ops);
    // createActor hands back Rock, so the script's pointer is Rock's record and a->y lands there.
    ops.created = rock;
    ASSERT_TRUE(
        run("Actor *a = CreateActor(\"Rock\", \"idle\", \"(none)\", \"\", 3, 4, true); a->y = 15;"
            "x = a->cloneindex;",
            ship));
    // The empty path argument leaves two spaces in the line, and true is logged as 1.
    EXPECT_EQ(ops.log, "create Rock idle (none)  3 4 1\n");
    EXPECT_DOUBLE_EQ(vars(rock).y, 15);
    ops.created = kNoActor;
    // When kNoActor is returned, the script gets the invalid record, whose cloneindex is -1.
    ASSERT_TRUE(run("Actor *a = CreateActor(\"Nothing\", \"\", \"\", \"\", 0, 0, 0); x = a->cloneindex;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).x, -1);
}

TEST_F(GameApiTest, MoveToTheCollideActorCopiesVelocities) {
    RecordingOperations ops;
    services.scripts.setActorOperations(&ops);
    MemoryWriteStream out;
    writeScriptRecord(out.rw(), {"hit", "xvelocity = 3; yvelocity = -2; MoveTo(\"Collide Actor\", 10, 20, 5);", {}},
                      29);
    std::vector<uint8_t> bytes = out.take();
    // The bytes from writeScriptRecord are read back through an SDL memory stream. The read stream
    // is scoped to end before compileScripts runs.
    RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
    {
        GuardedReadStream in(rw.get());
        ASSERT_TRUE(services.scripts.readScriptRecord(in, 29));
    }
    services.scripts.compileScripts(false);
    // Ship is the event actor and Rock the collide actor. The script sets Ship's velocities, and
    // after MoveTo on "Collide Actor", Rock's record holds the same values.
    ASSERT_TRUE(services.scripts.runScript(RtString("hit"), ship, rock, nullptr));
    EXPECT_EQ(ops.log, "move Collide Actor 10 20 5\n");
    EXPECT_DOUBLE_EQ(vars(rock).xvelocity, 3);
    EXPECT_DOUBLE_EQ(vars(rock).yvelocity, -2);
}

}  // namespace
}  // namespace tessary
