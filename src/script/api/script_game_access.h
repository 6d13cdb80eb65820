#pragma once
// What a script run needs from the game: actors by name and their records, the actor variable
// exchange, the clock, the mouse and the music volume. The script system implements it on the
// runtime's services and the actor model; tests implement it with a few records.

#include <cstdint>
#include <string>
#include <vector>

#include "game/actor_registry.h"

namespace tessary {

class ScriptGameAccess {
public:
    virtual ~ScriptGameAccess() = default;

    // The first live actor with that name, or kNoActor.
    virtual ActorSerial actorNamed(const std::string &name) = 0;
    virtual bool alive(ActorSerial actor) = 0;
    // The script address of the actor's record; 0 when it has none.
    virtual uint32_t recordAddress(ActorSerial actor) = 0;
    // Live parent and creator, or kNoActor.
    virtual ActorSerial parentOf(ActorSerial actor) = 0;
    virtual ActorSerial creatorOf(ActorSerial actor) = 0;
    virtual void prepareForScript(ActorSerial actor, int needs) = 0;
    virtual void applyScriptChanges(ActorSerial actor, int needs) = 0;
    // The names of the game's actors, for finding those a script mentions.
    virtual std::vector<std::string> actorNames() = 0;

    virtual uint32_t frameCounter() = 0;
    virtual uint32_t ticks() = 0;
    virtual int realFps() = 0;
    virtual int mouseX() = 0;
    virtual int mouseY() = 0;
    virtual bool soundOn() = 0;
    // Music volume 0..128.
    virtual int musicVolume() = 0;
    virtual void setMusicVolume(int volume) = 0;
};

}  // namespace tessary
