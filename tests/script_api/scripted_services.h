#pragma once
// The real actor model with the script system attached, and a way to run a script text on it.

#include <gtest/gtest.h>

#include <string>

#include "../actors/actor_test_support.h"
#include "authoring/script_record_writer.h"
#include "data/guarded_read_stream.h"
#include "data/stream.h"
#include "game/game_control.h"
#include "script/api/script_game_system.h"

namespace tessary::testing {

// The real actor model, with actors created from now on keeping their records in script memory.
class ScriptedServices : public TestServices {
public:
    ScriptedServices() {
        scripts.attach(*this);
        scripts.setActorQueries(&model);
    }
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

    // Reads a script record made from `source`, compiles it and runs it for `eventActor`.
    bool run(const std::string &source, ActorSerial eventActor, ActorSerial collideActor = kNoActor) {
        std::string name = "s" + std::to_string(++scriptCount);
        MemoryWriteStream out;
        writeScriptRecord(out.rw(), {name, source, {}}, 29);
        std::vector<uint8_t> bytes = out.take();
        RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        {
            GuardedReadStream in(rw.get());
            if (!scripts.readScriptRecord(in, 29)) return false;
        }
        scripts.compileScripts(false);
        return scripts.runScript(RtString(name), eventActor, collideActor, nullptr);
    }
    int scriptCount = 0;
};

}  // namespace tessary::testing
