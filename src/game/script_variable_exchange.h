#pragma once
// The actor variable exchange around a script run: the actor model fills an actor's record before a
// script reads it and applies what the script changed afterwards. `needs` bits: 1 width and height,
// 2 and 4 angle and diretional_velocity; -1 asks for everything.

#include "game/actor_registry.h"

namespace tessary {

class ScriptVariableExchange {
public:
    virtual ~ScriptVariableExchange() = default;
    virtual void prepareForScript(ActorSerial actor, int needs) = 0;
    virtual void applyScriptChanges(ActorSerial actor, int needs) = 0;
};

}  // namespace tessary
