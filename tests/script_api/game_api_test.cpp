#include <gtest/gtest.h>

#include "../actors/actor_test_support.h"
#include "authoring/script_record_writer.h"
#include "authoring/stored_string_writer.h"
#include "game/game_control.h"
#include "script/api/script_game_system.h"

namespace tessary {
namespace {

using testing::TestServices;

// The real actor model, with actors created from now on keeping their records in script memory.
class ScriptedServices : public TestServices {
public:
    ScriptedServices() { scripts.attach(*this); }
    ~ScriptedServices() override {
        for (ActorSerial serial : actors().allActors())
            if (serial != axisActor()) model.destroyActor(serial);
    }
    GameScriptSystem &scriptSystem() override { return scripts; }
    GameControl &gameControl() override { return control; }

    // Records what scripts ask of the player.
    struct RecordingControl : GameControl {
        void saveVars(const RtString &file, const RtString &group) override {
            log += "save " + file.str() + " " + group.str() + "\n";
        }
        void loadVars(const RtString &file, const RtString &group) override {
            log += "load " + file.str() + " " + group.str() + "\n";
        }
        int loadGame(const char *gamePath) override {
            log += std::string("game ") + (gamePath ? gamePath : "(null)") + "\n";
            return gamePath ? 1 : 0;
        }
        int exitGame() override {
            log += "exit\n";
            return 1;
        }
        void openUrl(const char *url) override { log += std::string("url ") + url + "\n"; }
        std::string log;
    } control;

    ScriptGameSystem scripts{openStdioScriptFile};
};

class GameApiTest : public testing::ActorTest {
protected:
    void SetUp() override {
        services.setGame(29, {testing::storedActor("Ship"), testing::storedActor("Rock")});
        ship = services.findActor(RtString("Ship.0"), false, false, true);
        rock = services.findActor(RtString("Rock.0"), false, false, true);
        ASSERT_NE(ship, kNoActor);
        ASSERT_NE(rock, kNoActor);
        services.scripts.declareActorName(RtString("Ship"));
        services.scripts.declareActorName(RtString("Rock"));
        services.gameMode_ = true;
    }
    // Reads a script record, compiles it and runs it with `eventActor`.
    bool run(const std::string &source, ActorSerial eventActor) {
        std::string name = "s" + std::to_string(++count_);
        MemoryWriteStream out;
        writeScriptRecord(out.rw(), {name, source, {}}, 29);
        std::vector<uint8_t> bytes = out.take();
        RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        {
            GuardedReadStream in(rw.get());
            if (!services.scripts.readScriptRecord(in, 29)) return false;
        }
        services.scripts.compileScripts(false);
        return services.scripts.runScript(RtString(name), eventActor, kNoActor, nullptr);
    }
    ScriptActorRecord &vars(ActorSerial a) { return services.actor(a).vars(); }

    ScriptedServices services;
    ActorSerial ship = kNoActor, rock = kNoActor;
    int count_ = 0;
};

TEST_F(GameApiTest, RecordsLiveInScriptMemory) {
    EXPECT_NE(services.actor(ship).variables.scriptAddress, 0u);
    ASSERT_TRUE(run("x = 12; Rock.y = 3;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).x, 12);
    EXPECT_DOUBLE_EQ(vars(rock).y, 3);
}

TEST_F(GameApiTest, GetcloneOfMissingAndLiveActors) {
    ASSERT_TRUE(run("Actor *m, *r; m = getclone(\"Nope.4\"); textNumber = m->cloneindex; strcpy(text, m->name);"
                    "r = getclone(\"Rock.0\"); r->x = 77;",
                    ship));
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
    ASSERT_TRUE(run("textNumber = getLastKey(); x = getclone(\"Rock.0\") == 0; y = ActorCount(\"Rock\");", ship));
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 0);
    EXPECT_DOUBLE_EQ(vars(ship).x, 1);
    EXPECT_DOUBLE_EQ(vars(ship).y, 0);
}

TEST_F(GameApiTest, KeyboardFunctions) {
    // Key names come from the video layer's keyboard tables.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0);
    services.keyboard().press(97, true);
    services.keyboard().press(273, true);
    ASSERT_TRUE(run("char *keys = GetKeyState(); x = keys[KEY_a] + keys[KEY_UP] * 10 + keys[KEY_b] * 100;"
                    "y = getLastKey(); strcpy(text, getKeyText(KEY_a)); textNumber = ActorCount(\"Rock\");",
                    ship));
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
    vars(rock).x = 5;
    uint32_t before = services.actor(rock).variables.scriptAddress;
    ActorVariableDeclaration score;
    score.name = RtString("score");
    score.type = 1;
    services.scripts.loadActorVariables({score});
    EXPECT_NE(services.actor(rock).variables.scriptAddress, before);
    EXPECT_DOUBLE_EQ(vars(rock).x, 5);
    ASSERT_TRUE(run("Actor *r = getclone(\"Rock.0\"); score = 4; r->score = sizeof(Actor);", ship));
    ASSERT_TRUE(run("x = Rock.score; y = score;", ship));
    EXPECT_DOUBLE_EQ(vars(ship).x, 504);
    EXPECT_DOUBLE_EQ(vars(ship).y, 4);
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

TEST_F(GameApiTest, GameControlFromScripts) {
    ASSERT_TRUE(run("saveVars(\"scores.dat\", \"best\"); loadVars(\"scores.dat\", 0); x = LoadGame(0);"
                    "y = LoadGame(\"next.dat\"); textNumber = ExitGame(); openUrl(\"http://a.b\");",
                    ship));
    EXPECT_EQ(services.control.log,
              "save scores.dat best\nload scores.dat \ngame (null)\ngame next.dat\nexit\nurl http://a.b\n");
    EXPECT_DOUBLE_EQ(vars(ship).x, 0);
    EXPECT_DOUBLE_EQ(vars(ship).y, 1);
    EXPECT_DOUBLE_EQ(vars(ship).textNumber, 1);
}

}  // namespace
}  // namespace tessary
