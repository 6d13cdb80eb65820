/*
 * Registers the game API that scripts call as C library functions. Each entry pairs a name and
 * prototype with a lambda holding the shared GameApiContext. Most entries first check playing()
 * and otherwise return 0 or a null pointer, while the clock, sound and control entries only need
 * the services. Text arguments go through textArgument, so unterminated or unreadable strings
 * count as missing. Functions returning `Actor *` hand out a live actor's record through handOut,
 * which marks the actor with the runner. getAllActorsInCollision instead returns copies in a host
 * block that the context keeps and frees on a later call.
 */
#include "script/api/game_api_functions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "actors/actor_operations.h"
#include "actors/actor_queries.h"
#include "game/game_control.h"
#include "game/game_services.h"
#include "game/keyboard_state.h"
#include "game/script_actor_record.h"
#include "game/sound_system.h"
#include "script/api/runtime_game_access.h"
#include "script/api/script_bindings.h"
#include "script/api/script_runner.h"
#include "script/library/c_library_access.h"

namespace tessary {

namespace {

using Context = std::shared_ptr<GameApiContext>;

// Returns services only in game mode. Returning null otherwise lets each caller fall back to its 0
// or null result with one test.
GameServices *playing(const GameApiContext &context) {
    GameServices *services = context.access ? context.access->services() : nullptr;
    return services && services->gameMode() ? services : nullptr;
}

// A text argument through the checked access: a null or unreadable pointer is missing, and so is a
// text with no terminator inside its bounds (its first bytes are not a name the script meant).
bool textArgument(BuiltinCall &c, int i, std::string &out) {
    SafePointer p = c.pointerArgument(i);
    if (p.address == 0) return false;
    ScriptLibraryAccess access(c);
    // room is how many bytes the checked access allows reading from p. Zero means an unreadable or
    // out-of-bounds pointer.
    uint64_t room = access.room(p);
    if (room == 0) return false;
    std::string_view text = access.text(p);
    // If the text fills the whole room, no terminator was found inside it. For example, with room
    // 8 a text of 8 characters is refused, while one of 7 fits with its terminator.
    if (text.size() >= room) return false;
    out = std::string(text);
    return true;
}

void returnRecord(BuiltinCall &c, const GameApiContext &context, uint32_t address) {
    // The pointer is returned with bounds covering exactly one record, so scripts can index only
    // that record's bytes.
    c.returnPointer(address, address, address + context.bindings->recordSize());
}

// An actor's record handed to the running script: its changes are applied after the run.
void handOut(BuiltinCall &c, const GameApiContext &context, ActorSerial actor) {
    uint32_t record = context.access->recordAddress(actor);
    // When there is no record (kNoActor or an unknown actor), the script gets the bindings'
    // invalid record instead of null, and the runner is not told about any actor.
    if (record == 0) return returnRecord(c, context, context.bindings->invalidRecord());
    // touch comes before the record is prepared and returned, so the runner knows this actor's
    // record may be written during the run.
    context.runner->touch(actor);
    context.access->prepareForScript(actor, -1);
    returnRecord(c, context, record);
}

void addInputFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    out.push_back({"GetKeyState", "char *GetKeyState();", [context](BuiltinCall &c) {
                       GameServices *services = playing(*context);
                       uint32_t block = context->keyStateBlock;
                       // The key state block is reserved in the context ahead of time.
                       // c.memory().at gives null if the block is not mapped, and the function
                       // then returns a null pointer.
                       auto *bytes = static_cast<uint8_t *>(c.memory().at(block, GameApiContext::kKeyStateBytes));
                       if (!services || !bytes) return c.returnPointer(0, 0, 0);
                       // The block is zeroed first, so if the keyboard reports fewer bytes than
                       // kKeyStateBytes the rest reads as released. Extra state bytes are cut off
                       // by the min.
                       std::memset(bytes, 0, GameApiContext::kKeyStateBytes);
                       auto state = services->keyboard().stateBytes();
                       std::memcpy(bytes, state.data(), std::min<size_t>(state.size(), GameApiContext::kKeyStateBytes));
                       c.returnPointer(block, block, block + GameApiContext::kKeyStateBytes);
                   }});
    out.push_back({"getLastKey", "int getLastKey();", [context](BuiltinCall &c) {
                       GameServices *services = playing(*context);
                       c.returnInt(services ? int32_t(services->keyboard().lastKey()) : 0);
                   }});
    out.push_back({"getKeyText", "char *getKeyText(int key);", [context](BuiltinCall &c) {
                       uint32_t block = context->keyTextBlock;
                       auto *buffer = static_cast<char *>(c.memory().at(block, GameApiContext::kKeyTextBytes));
                       if (!playing(*context) || !buffer) return c.returnPointer(0, 0, 0);
                       std::string text = KeyboardState::keyText(c.intArgument(0));
                       // copyToField writes into the fixed kKeyTextBytes buffer. The length is
                       // then taken with strlen from the buffer, so the returned bounds cover the
                       // stored text plus its terminator.
                       copyToField(buffer, GameApiContext::kKeyTextBytes, text.c_str());
                       uint32_t length = uint32_t(std::strlen(buffer));
                       c.returnPointer(block, block, block + length + 1);
                   }});
    out.push_back({"remapKey", "void remapKey(int fromKey, int toKey);", [context](BuiltinCall &c) {
                       if (GameServices *services = playing(*context))
                           services->keyboard().setRuntimeRemap(uint32_t(c.intArgument(0)), uint32_t(c.intArgument(1)));
                   }});
}

void addCountingFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    out.push_back({"ActorCount", "int ActorCount(char *actorName);", [context](BuiltinCall &c) {
                       GameServices *services = playing(*context);
                       std::string name;
                       if (!services || !textArgument(c, 0, name)) return c.returnInt(0);
                       // actorsNamed may give null for an unknown name, which counts as 0. The
                       // list can hold serials that are no longer live, so each one is tested
                       // before counting.
                       const std::vector<ActorSerial> *named = services->actors().actorsNamed(RtString(name));
                       int32_t count = 0;
                       if (named)
                           for (ActorSerial a : *named) count += services->actors().isLive(a) ? 1 : 0;
                       c.returnInt(count);
                   }});
}

// Names as the action functions take them: a missing text is no actor at all.
struct ActionCall {
    BuiltinCall &c;
    ActorOperations *op;
    bool text(int i, RtString &out) {
        std::string t;
        if (!textArgument(c, i, t)) return false;
        out = RtString(t);
        return true;
    }
};

// A script's real number made safe for an operation that turns it into an integer.
double finite(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1.0e9, 1.0e9); }

using ActionBody = int (*)(ActionCall &);

void addActionFunction(std::vector<CLibraryFunction> &out, const Context &context, const char *name,
                       const char *prototype, ActionBody body) {
    out.push_back({name, prototype, [context, body](BuiltinCall &c) {
                       ActionCall call{c, context->operations};
                       // The body runs only in game mode with an operations object. Otherwise the
                       // script gets 0 and no argument is read.
                       c.returnInt(playing(*context) && call.op ? body(call) : 0);
                   }});
}

void addActionFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    auto add = [&](const char *name, const char *prototype, ActionBody body) {
        addActionFunction(out, context, name, prototype, body);
    };
    add("ChangeAnimation", "int ChangeAnimation(char *actorName, char *animationName, int state);", [](ActionCall &a) {
        RtString actor, animation;
        // The second text is read only when the first succeeded. Either one missing returns 0
        // without calling the operation.
        if (!a.text(0, actor) || !a.text(1, animation)) return 0;
        return a.op->changeAnimation(actor, animation, a.c.intArgument(2));
    });
    add("ChangeAnimationDirection", "int ChangeAnimationDirection(char *actorName, int state);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->changeAnimationDirection(actor, a.c.intArgument(1)) : 0;
    });
    add("ChangeTransparency", "int ChangeTransparency(char *actorName, double transp);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->changeTransparency(actor, finite(a.c.doubleArgument(1))) : 0;
    });
    add("CollisionState", "int CollisionState(char *actorName, int state);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->collisionState(actor, a.c.intArgument(1)) : 0;
    });
    add("VisibilityState", "int VisibilityState(char *actorName, int state);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->visibilityState(actor, a.c.intArgument(1)) : 0;
    });
    add("ChangePath", "int ChangePath(char *actorName, char *pathName, int axis);", [](ActionCall &a) {
        RtString actor, path;
        if (!a.text(0, actor) || !a.text(1, path)) return 0;
        return a.op->changePath(actor, path, a.c.intArgument(2));
    });
    add("FollowMouse", "int FollowMouse(char *actorName, int axis);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->followMouse(actor, a.c.intArgument(1)) : 0;
    });
    add("ChangeParent", "int ChangeParent(char *actorName, char *parentName);", [](ActionCall &a) {
        RtString actor, parent;
        if (!a.text(0, actor) || !a.text(1, parent)) return 0;
        return a.op->changeParent(actor, parent);
    });
    add("SendActivationEvent", "int SendActivationEvent(char *cloneName);", [](ActionCall &a) {
        RtString clone;
        return a.text(0, clone) ? a.op->sendActivationEvent(clone) : 0;
    });
    add("ChangeCursor",
        "int ChangeCursor(char *actorName, char *imgName, int nFramesH, int nFramesV, int hotSpotX, int hotSpotY);",
        [](ActionCall &a) {
            RtString actor, image;
            if (!a.text(0, actor) || !a.text(1, image)) return 0;
            return a.op->changeCursor(actor, image, a.c.intArgument(2), a.c.intArgument(3), a.c.intArgument(4),
                                      a.c.intArgument(5));
        });
    add("DestroyActor", "int DestroyActor(char *actorName);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->destroyActor(actor) : 0;
    });
    add("CreateTimer", "int CreateTimer(char *actorName, char *timerName, int milliseconds);", [](ActionCall &a) {
        RtString actor, timer;
        if (!a.text(0, actor) || !a.text(1, timer)) return 0;
        return a.op->createTimer(actor, timer, a.c.intArgument(2));
    });
    add("DestroyTimer", "int DestroyTimer(char *timerName);", [](ActionCall &a) {
        RtString timer;
        return a.text(0, timer) ? a.op->destroyTimer(timer) : 0;
    });
    add("ChangeZDepth", "int ChangeZDepth(char *actorName, double zdepth);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->changeZDepth(actor, finite(a.c.doubleArgument(1))) : 0;
    });
    add("ToAnteriorPosition", "int ToAnteriorPosition(char *actorName);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->toAnteriorPosition(actor) : 0;
    });
    add("EventEnable", "int EventEnable(char *actorName, unsigned long event);", [](ActionCall &a) {
        RtString actor;
        // The prototype says unsigned long, but the value is read with intArgument and passed
        // through unchanged.
        return a.text(0, actor) ? a.op->eventEnable(actor, a.c.intArgument(1)) : 0;
    });
    add("EventDisable", "int EventDisable(char *actorName, unsigned long event);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->eventDisable(actor, a.c.intArgument(1)) : 0;
    });
    add("PhysicalResponse",
        "int PhysicalResponse(int moveType, int massType, double massEventActor, double massCollideActor, double "
        "eventVelocityMultiplier, double collideVelocityMultiplier);",
        [](ActionCall &a) {
            // This body takes no text arguments. All four real numbers pass through finite before
            // the operation sees them.
            return a.op->physicalResponse(a.c.intArgument(0), a.c.intArgument(1), finite(a.c.doubleArgument(2)),
                                          finite(a.c.doubleArgument(3)), finite(a.c.doubleArgument(4)),
                                          finite(a.c.doubleArgument(5)));
        });
    add("CollisionFree", "int CollisionFree(char *actorName, int x, int y);", [](ActionCall &a) {
        RtString actor;
        return a.text(0, actor) ? a.op->collisionFree(actor, a.c.intArgument(1), a.c.intArgument(2)) : 0;
    });
    // MoveTo is registered separately instead of through add, because it has to act after the
    // operation's result is known.
    out.push_back(
        {"MoveTo", "int MoveTo(char *actorName, double x, double y, double velocity);", [context](BuiltinCall &c) {
             ActionCall a{c, context->operations};
             RtString actor;
             if (!playing(*context) || !a.op || !a.text(0, actor)) return c.returnInt(0);
             c.returnInt(a.op->moveTo(actor, finite(c.doubleArgument(1)), finite(c.doubleArgument(2)),
                                      finite(c.doubleArgument(3))));
             // This runs after the result has been stored, and only when the name is the "Collide
             // Actor" marker. The runner then copies velocities to its collide actor after that
             // actor has been moved.
             if (actor.str() == "Collide Actor") context->runner->copyVelocitiesToCollide();
         }});
}

// Pausing and suspending act whether or not the game is running.
void addClockFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    // Unlike playing(), this does not check game mode, so these three act in edit mode too
    // whenever services exist.
    auto services = [context]() -> GameServices * { return context->access ? context->access->services() : nullptr; };
    out.push_back({"SuspendGame", "void SuspendGame();", [services](BuiltinCall &) {
                       if (GameServices *s = services()) s->suspendGame(true);
                   }});
    out.push_back({"PauseGameOn", "void PauseGameOn();", [services](BuiltinCall &) {
                       if (GameServices *s = services()) s->pauseGame(true);
                   }});
    out.push_back({"PauseGameOff", "void PauseGameOff();", [services](BuiltinCall &) {
                       if (GameServices *s = services()) s->pauseGame(false);
                   }});
}

// The sound layer does its own gating (game mode, device open) and saturates the numbers.
void addSoundFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    auto sound = [context]() -> SoundSystem * {
        GameServices *services = context->access ? context->access->services() : nullptr;
        return services ? &services->soundSystem() : nullptr;
    };
    out.push_back({"PlaySound", "int PlaySound(char *soundPath, double volume, int loop);", [sound](BuiltinCall &c) {
                       std::string path;
                       SoundSystem *s = sound();
                       if (!s || !textArgument(c, 0, path)) return c.returnInt(0);
                       // PlaySound and PlayMusic pass 0 where their "2" variants pass pan or
                       // priority. Volume and loop go to the sound layer unchecked.
                       c.returnInt(s->playSoundScaled(RtString(path), c.doubleArgument(1), c.intArgument(2), 0));
                   }});
    out.push_back({"PlaySound2", "int PlaySound2(char *soundPath, double volume, int loop, double pan);",
                   [sound](BuiltinCall &c) {
                       std::string path;
                       SoundSystem *s = sound();
                       if (!s || !textArgument(c, 0, path)) return c.returnInt(0);
                       c.returnInt(s->playSoundScaled(RtString(path), c.doubleArgument(1), c.intArgument(2),
                                                      c.doubleArgument(3)));
                   }});
    out.push_back({"PlayMusic", "int PlayMusic(char *soundPath, double volume, int loop);", [sound](BuiltinCall &c) {
                       std::string path;
                       SoundSystem *s = sound();
                       if (!s || !textArgument(c, 0, path)) return c.returnInt(0);
                       c.returnInt(s->playMusicScaled(RtString(path), c.doubleArgument(1), c.intArgument(2), 0));
                   }});
    out.push_back({"PlayMusic2", "int PlayMusic2(char *soundPath, double volume, int loop, int priority);",
                   [sound](BuiltinCall &c) {
                       std::string path;
                       SoundSystem *s = sound();
                       if (!s || !textArgument(c, 0, path)) return c.returnInt(0);
                       c.returnInt(
                           s->playMusicScaled(RtString(path), c.doubleArgument(1), c.intArgument(2), c.intArgument(3)));
                   }});
    out.push_back({"setPan", "void setPan(int channel, double pan);", [sound](BuiltinCall &c) {
                       if (SoundSystem *s = sound()) s->setPan(c.intArgument(0), c.doubleArgument(1));
                   }});
    out.push_back({"setVolume", "void setVolume(int channel, double volume);", [sound](BuiltinCall &c) {
                       if (SoundSystem *s = sound()) s->setVolume(c.intArgument(0), c.doubleArgument(1));
                   }});
    out.push_back({"stopSound", "void stopSound(int channel);", [sound](BuiltinCall &c) {
                       if (SoundSystem *s = sound()) s->stopSound(c.intArgument(0));
                   }});
}

// What scripts ask of the player; GameControl acts only in game mode.
void addControlFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    auto control = [context]() -> GameControl * {
        GameServices *services = context->access ? context->access->services() : nullptr;
        return services ? &services->gameControl() : nullptr;
    };
    // Gives 0 when there are no services. Otherwise the result is whatever exitGame returns.
    out.push_back({"ExitGame", "int ExitGame();", [control](BuiltinCall &c) {
                       GameControl *g = control();
                       c.returnInt(g ? g->exitGame() : 0);
                   }});
    out.push_back({"LoadGame", "int LoadGame(char *gamePath);", [control](BuiltinCall &c) {
                       GameControl *g = control();
                       std::string path;
                       // A missing path is not an early return here: loadGame gets nullptr, and
                       // the call still happens.
                       bool given = textArgument(c, 0, path);
                       c.returnInt(g ? g->loadGame(given ? path.c_str() : nullptr) : 0);
                   }});
    out.push_back({"openUrl", "void openUrl(const char *url);", [control](BuiltinCall &c) {
                       std::string url;
                       if (GameControl *g = control(); g && textArgument(c, 0, url)) g->openUrl(url.c_str());
                   }});
    out.push_back({"saveVars", "void saveVars(char *file, char *group);", [control](BuiltinCall &c) {
                       std::string file, group;
                       if (GameControl *g = control(); g && textArgument(c, 0, file)) {
                           // Only the file is required. If the group argument is missing or
                           // unreadable, group stays an empty string and the save still happens.
                           textArgument(c, 1, group);
                           g->saveVars(RtString(file), RtString(group));
                       }
                   }});
    out.push_back({"loadVars", "void loadVars(char *file, char *group);", [control](BuiltinCall &c) {
                       std::string file, group;
                       if (GameControl *g = control(); g && textArgument(c, 0, file)) {
                           // Same argument handling as saveVars: the file is required and the
                           // group is optional.
                           textArgument(c, 1, group);
                           g->loadVars(RtString(file), RtString(group));
                       }
                   }});
}

// The actor getAllActorsInCollision looks from: a marker name, or a clone name (it has a '.').
ActorSerial collisionReference(const GameApiContext &context, GameServices &services, const std::string &name) {
    // The four marker names are matched exactly before anything else. Any other name without a '.'
    // gives kNoActor, and only a name with a '.' is looked up as a clone.
    ActorSerial event = context.runner->eventActor();
    if (name == "Event Actor") return event;
    if (name == "Collide Actor") return context.runner->collideActor();
    if (name == "Parent Actor") return context.access->parentOf(event);
    if (name == "Creator Actor") return context.access->creatorOf(event);
    if (name.find('.') == std::string::npos) return kNoActor;
    return services.findActor(RtString(name), true, false, false);
}

// Copies of the records of the actors touching the reference, in one block that the next call
// frees; writing to them changes no actor.
void actorsInCollision(BuiltinCall &c, GameApiContext &context) {
    GameServices *services = playing(context);
    if (!services) return c.returnPointer(0, 0, 0);
    ScriptLibraryAccess access(c);
    // The count pointer must be writable and is zeroed at once. Every later failing return
    // therefore leaves the script's count at 0.
    unsigned char *count = access.checked(c.pointerArgument(1), sizeof(int32_t), "WRITE");
    if (!count) return c.returnPointer(0, 0, 0);
    std::memset(count, 0, sizeof(int32_t));
    std::string name;
    ActorSerial reference = kNoActor;
    if (textArgument(c, 0, name)) reference = collisionReference(context, *services, name);
    // A reference that cannot be found or has died returns null here, before the previous result
    // block is released, so that block survives this call.
    if (reference == kNoActor || !context.access->alive(reference) || !context.queries) return c.returnPointer(0, 0, 0);
    std::vector<ActorSerial> touching = context.queries->actorsTouching(reference);
    ScriptEngine &engine = context.bindings->engine();
    // Past this point the previous block is always released. Any pointer from an earlier call
    // becomes invalid even if this call returns null.
    if (context.collisionArray) engine.releaseHostBlock(context.collisionArray);
    context.collisionArray = 0;
    uint32_t size = context.bindings->recordSize();
    uint64_t bytes = uint64_t(size) * touching.size();
    // The size is computed in 64 bits and capped at 0x10000000 bytes before the narrowing cast.
    // For example, a 400-byte record and 3 touching actors need 1200 bytes.
    if (touching.empty() || bytes > 0x10000000u) return c.returnPointer(0, 0, 0);
    uint32_t block = engine.allocateHostBlock(uint32_t(bytes));
    auto *target = static_cast<unsigned char *>(engine.memory().at(block, uint32_t(bytes)));
    if (!target) return c.returnPointer(0, 0, 0);
    context.collisionArray = block;
    int32_t listed = 0;
    // Actors without a readable record are skipped and the rest are packed together, so listed can
    // be less than touching.size().
    for (ActorSerial actor : touching) {
        uint32_t record = context.access->recordAddress(actor);
        const void *from = record ? engine.memory().at(record, size) : nullptr;
        if (!from) continue;
        std::memcpy(target + uint64_t(listed) * size, from, size);
        ++listed;
    }
    std::memcpy(count, &listed, sizeof listed);
    // If no record was copied, the block stays stored in collisionArray, but the script gets null
    // and a count of 0.
    if (listed == 0) return c.returnPointer(0, 0, 0);
    // The bounds cover only the listed copies, not the whole allocation.
    c.returnPointer(block, block, block + uint32_t(listed) * size);
}

}  // namespace

// Adds the groups in this order; the order only affects where each entry sits in out.
void addGameFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    addInputFunctions(out, context);
    addActionFunctions(out, context);
    addClockFunctions(out, context);
    addCountingFunctions(out, context);
    addSoundFunctions(out, context);
    addControlFunctions(out, context);
}

// These return records, so each one hands out through handOut or returnPointer instead of
// returnInt.
void addActorFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    out.push_back({"getAllActorsInCollision", "Actor *getAllActorsInCollision(char *cloneName, int *nActors);",
                   [context](BuiltinCall &c) { actorsInCollision(c, *context); }});
    out.push_back({"getclone", "Actor *getclone(char *cloneName);", [context](BuiltinCall &c) {
                       GameServices *services = playing(*context);
                       if (!services) return c.returnPointer(0, 0, 0);
                       std::string name;
                       ActorSerial actor = kNoActor;
                       // An empty or missing name skips the lookup, and handOut then gives the
                       // invalid record.
                       if (textArgument(c, 0, name) && !name.empty())
                           actor = services->findActor(RtString(name), true, false, false);
                       handOut(c, *context, actor);
                   }});
    out.push_back({"getactor", "Actor *getactor(long x, long y);", [context](BuiltinCall &c) {
                       if (!playing(*context)) return c.returnPointer(0, 0, 0);
                       std::vector<ActorSerial> under;
                       if (context->queries)
                           under = context->queries->actorsAtPoint(c.intArgument(0), c.intArgument(1));
                       // Only the first actor in the list from actorsAtPoint is handed out. No
                       // actor under the point gives the invalid record.
                       handOut(c, *context, under.empty() ? kNoActor : under.front());
                   }});
    out.push_back({"CreateActor",
                   "Actor *CreateActor(char *creatorName, char *animationName, char *parentName, char *pathName, "
                   "int xpos, int ypos, int absolutePosition);",
                   [context](BuiltinCall &c) {
                       if (!playing(*context)) return c.returnPointer(0, 0, 0);
                       ActionCall a{c, context->operations};
                       RtString actor, animation, parent, path;
                       ActorSerial created = kNoActor;
                       // Only the creator name is required. Missing animation, parent or path
                       // texts stay empty RtStrings, and any nonzero absolutePosition counts as
                       // true.
                       if (a.op && a.text(0, actor)) {
                           a.text(1, animation);
                           a.text(2, parent);
                           a.text(3, path);
                           created = a.op->createActor(actor, animation, parent, path, c.intArgument(4),
                                                       c.intArgument(5), c.intArgument(6) != 0);
                       }
                       handOut(c, *context, created);
                   }});
}

}  // namespace tessary
