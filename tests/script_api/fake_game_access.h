/*
 * Stands in for the game behind the script API. Each actor added gets a record block in script
 * memory, has its name and clone name written there and its name bound as a script global, and is
 * addressed by a serial one above its index in actors. Liveness, parent and creator queries read
 * the FakeActor entries, which tests may edit directly. prepareForScript and applyScriptChanges
 * only append lines to log, so tests can check the order of exchanges. Clock, mouse, sound and
 * volume answers are fixed or come from plain public fields.
 */
#pragma once
// A few actors with records in script memory; every exchange call is logged in order.

#include <string>
#include <vector>

#include "game/script_actor_record.h"
#include "script/api/script_bindings.h"
#include "script/api/script_game_access.h"

namespace tessary {

class FakeGameAccess : public ScriptGameAccess {
public:
    struct FakeActor {
        std::string name;
        uint32_t record = 0;
        ActorSerial parent = kNoActor;
        ActorSerial creator = kNoActor;
        bool alive = true;
    };

    explicit FakeGameAccess(ScriptBindings &bindings) : bindings_(bindings) {}

    // Serials start at 1, so the new actor's serial is the vector size after push_back and
    // kNoActor is never handed out.
    ActorSerial add(const std::string &name) {
        uint32_t record = bindings_.engine().allocateHostBlock(bindings_.recordSize());
        actors.push_back({name, record});
        ScriptActorRecord *r = vars(ActorSerial(actors.size()));
        copyToField(r->name, sizeof r->name, name.c_str());
        copyToField(r->clonename, sizeof r->clonename, (name + ".0").c_str());
        bindings_.bindActorName(name, record);
        return ActorSerial(actors.size());
    }
    // Unlike alive, this has no range check: a must be a serial returned by add.
    ScriptActorRecord *vars(ActorSerial a) {
        return bindings_.engine().memory().as<ScriptActorRecord>(actors[a - 1].record);
    }
    FakeActor &actor(ActorSerial a) { return actors[a - 1]; }

    ActorSerial actorNamed(const std::string &name) override {
        for (size_t i = 0; i < actors.size(); ++i)
            if (actors[i].alive && actors[i].name == name) return ActorSerial(i + 1);
        return kNoActor;
    }
    bool alive(ActorSerial a) override { return a != kNoActor && a <= actors.size() && actors[a - 1].alive; }
    uint32_t recordAddress(ActorSerial a) override { return alive(a) ? actors[a - 1].record : 0; }
    // A parent set on the entry is reported only while both it and the child are alive; otherwise
    // the answer is kNoActor.
    ActorSerial parentOf(ActorSerial a) override {
        return alive(a) && alive(actors[a - 1].parent) ? actors[a - 1].parent : kNoActor;
    }
    ActorSerial creatorOf(ActorSerial a) override {
        return alive(a) && alive(actors[a - 1].creator) ? actors[a - 1].creator : kNoActor;
    }
    void prepareForScript(ActorSerial a, int needs) override {
        log += "prepare " + actors[a - 1].name + " " + std::to_string(needs) + "\n";
    }
    void applyScriptChanges(ActorSerial a, int needs) override {
        log += "apply " + actors[a - 1].name + " " + std::to_string(needs) + "\n";
    }
    std::vector<std::string> actorNames() override {
        std::vector<std::string> names;
        for (const FakeActor &a : actors) names.push_back(a.name);
        return names;
    }
    uint32_t frameCounter() override { return frame; }
    uint32_t ticks() override { return 1000; }
    int realFps() override { return 30; }
    int mouseX() override { return 11; }
    int mouseY() override { return 22; }
    bool soundOn() override { return sound; }
    int musicVolume() override { return volume; }
    void setMusicVolume(int v) override { volume = v; }

    std::vector<FakeActor> actors;
    std::string log;
    uint32_t frame = 5;
    bool sound = true;
    int volume = 128;

private:
    ScriptBindings &bindings_;
};

}  // namespace tessary
