/*
 * Compiles a script action by wrapping its source in a generated engine function, and runs it with
 * the event actor, the collide actor and every actor the source names bound to records in script
 * memory. Those records are prepared with the action's sync flags before the run and applied back
 * to the game after it, together with any actor touched meanwhile. A run started inside another
 * saves the outer run's host variables, cells and touched list, and restores them when it ends.
 */
#include "script/api/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/script_actor_record.h"
#include "script/vm/code_block.h"

namespace tessary {

// A source that looks like a condition is first compiled as an assignment to conditionalResult,
// then again as plain statements if that fails. Messages are cleared unless keepErrors is set.
bool ScriptRunner::compile(ScriptAction &action, bool useStoredList, bool keepErrors) {
    bool asCondition = looksLikeCondition(action.source);
    bool ok = compileOnce(action, useStoredList, asCondition);
    if (!ok && asCondition) ok = compileOnce(action, useStoredList, false);
    if (!keepErrors) bindings_.errorText().clear();
    return ok;
}

bool ScriptRunner::compileOnce(ScriptAction &action, bool useStoredList, bool asCondition) {
    ScriptEngine &engine = bindings_.engine();
    // The name is made once and kept across recompiles: frame 12, tick 3400 and a counter reaching
    // 7 give "ex1234007". The counter is raised for each new name, so two actions named in the
    // same tick still differ.
    if (action.functionName.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "ex%ld%ld%ld", long(game_.frameCounter()), long(game_.ticks()),
                      ++nameCounter_);
        action.functionName = name;
    }
    // The old function of this name is dropped before the new text defines it again.
    bindings_.removeName(action.functionName);
    action.syncFlags = syncFlagsOf(action.source);
    // Stored names not yet known as symbols are bound to the empty record so that the source
    // compiles against them.
    if (useStoredList)
        for (const std::string &name : action.referencedActors)
            if (!engine.hasSymbol(name)) bindings_.bindActorName(name, bindings_.emptyRecord());

    bindings_.errorText().clear();
    // A condition such as "x > 3;" becomes "void exN() {conditionalResult = x > 3;" then a newline
    // and "}", so a trailing line comment in the source cannot hide the brace.
    std::string text = "void " + action.functionName + "() {";
    if (asCondition) text += "conditionalResult = ";
    text += action.source + "\n}";
    engine.compile(text);
    // A warning fails the script as much as an error does.
    action.compiled = bindings_.errorText().empty() && engine.functionBody(action.functionName) != nullptr;

    // Without a stored list, the names are found from the source after compiling.
    if (!useStoredList) action.referencedActors = referencedActorsOf(action.source, game_.actorNames());
    return action.compiled;
}

void ScriptRunner::destroy(ScriptAction &action, bool removeNames) {
    if (!action.functionName.empty()) bindings_.removeName(action.functionName);
    if (removeNames)
        for (const std::string &name : action.referencedActors) bindings_.removeName(name);
    action.compiled = false;
}

uint32_t ScriptRunner::recordOrEmpty(ActorSerial actor) {
    // An absent or dead actor, or one with no record address, yields the empty record, so a bound
    // cell never holds 0.
    uint32_t address = actor != kNoActor && game_.alive(actor) ? game_.recordAddress(actor) : 0;
    return address ? address : bindings_.emptyRecord();
}

void ScriptRunner::bindNamed(const ScriptAction &action, ActorSerial eventActor, ActorSerial collideActor) {
    int needs = action.syncFlags;
    for (const std::string &name : action.referencedActors) {
        // The event actor is prepared by run itself, so a collide actor equal to it is skipped
        // here.
        if (name == "collide") {
            if (collideActor != kNoActor && collideActor != eventActor && game_.alive(collideActor))
                game_.prepareForScript(collideActor, needs);
        } else if (name == "parent" || name == "creator") {
            ActorSerial other = name == "parent" ? game_.parentOf(eventActor) : game_.creatorOf(eventActor);
            if (other != kNoActor) game_.prepareForScript(other, needs);
            if (name == "parent")
                bindings_.bindParent(recordOrEmpty(other));
            else
                bindings_.bindCreator(recordOrEmpty(other));
        } else {
            ActorSerial actor = game_.actorNamed(name);
            // A name whose actor is gone keeps its cell, aimed at the empty record.
            bindings_.bindActorName(name, recordOrEmpty(actor));
            if (actor != kNoActor && actor != eventActor) game_.prepareForScript(actor, needs);
        }
    }
}

void ScriptRunner::applyNamed(const ScriptAction &action, ActorSerial eventActor, ActorSerial collideActor) {
    int needs = action.syncFlags;
    for (const std::string &name : action.referencedActors) {
        ActorSerial target = kNoActor;
        if (name == "collide")
            target = collideActor != kNoActor && game_.alive(collideActor) ? collideActor : kNoActor;
        else if (name == "parent")
            target = game_.parentOf(eventActor);
        else if (name == "creator")
            target = game_.creatorOf(eventActor);
        else {
            // After the run, a named actor's cell is rebound to its current record; a name with no
            // actor gets nothing applied.
            target = game_.actorNamed(name);
            if (target != kNoActor) bindings_.bindActorName(name, recordOrEmpty(target));
        }
        if (target != kNoActor) game_.applyScriptChanges(target, needs);
    }
}

void ScriptRunner::copyVelocitiesToCollide() {
    // Nothing is copied without a live collide actor, nor when both sides resolve to the same
    // record, such as both to the empty record.
    if (collideActor_ == kNoActor || !game_.alive(collideActor_)) return;
    ScriptMemory &memory = bindings_.engine().memory();
    auto *from = memory.as<ScriptActorRecord>(recordOrEmpty(eventActor_));
    auto *to = memory.as<ScriptActorRecord>(recordOrEmpty(collideActor_));
    if (!from || !to || to == from) return;
    to->xvelocity = from->xvelocity;
    to->yvelocity = from->yvelocity;
}

bool ScriptRunner::run(ScriptAction &action, ActorSerial eventActor, ActorSerial collideActor) {
    if (!action.compiled) return false;
    const CodeBlock *body = bindings_.engine().functionBody(action.functionName);
    if (!body) return false;

    HostVariables &host = bindings_.host();
    // A nested run saves the outer run's state here; it is restored once this run ends.
    if (depth_ > 0) {
        saved_.push_back({host.frame, host.real_fps, host.xmouse, host.ymouse, host.musicvol, bindings_.saveCells(),
                          std::move(touched_)});
        touched_.clear();
    } else {
        // Whatever an earlier script wrote into the shared records is undone.
        bindings_.restoreSharedRecords();
    }
    ++depth_;
    ActorSerial outerEvent = eventActor_, outerCollide = collideActor_;
    eventActor_ = eventActor;
    collideActor_ = collideActor;

    bindNamed(action, eventActor, collideActor);
    if (eventActor != kNoActor && game_.alive(eventActor)) game_.prepareForScript(eventActor, action.syncFlags);

    bindings_.errorText().clear();
    // Reset so that a condition that never assigns it reads 0.
    host.conditionalResult = 0;
    touched_.clear();
    host.frame = int32_t(game_.frameCounter());
    host.real_fps = game_.realFps();
    host.xmouse = game_.mouseX();
    host.ymouse = game_.mouseY();
    bool sound = game_.soundOn();
    if (sound) {
        // The game's volume is divided by 128, so 64 becomes 0.5; the start value is kept to see
        // whether the script changed it.
        host.musicvol = game_.musicVolume() / 128.0;
        action.musicVolumeAtStart = host.musicvol;
    }

    uint32_t eventRecord = recordOrEmpty(eventActor);
    // An event actor without a record gets the placeholder record rather than the empty one, so
    // its writes do not land where absent names and collide read.
    bindings_.bindEventActor(eventRecord == bindings_.emptyRecord() ? bindings_.placeholderRecord() : eventRecord);
    // Without a collide actor `collide` reads the empty record, never a stale one.
    bindings_.bindCollide(collideActor != kNoActor ? recordOrEmpty(collideActor) : bindings_.emptyRecord());

    // A run ended by a bounds error still writes back what it changed before.
    (void)bindings_.engine().runCode(*body);

    applyNamed(action, eventActor, collideActor);
    if (eventActor != kNoActor && game_.alive(eventActor)) game_.applyScriptChanges(eventActor, action.syncFlags);
    // Touched actors are applied with flags -1 rather than the action's sync flags.
    std::vector<ActorSerial> touched = std::move(touched_);
    touched_.clear();
    for (ActorSerial actor : touched)
        if (game_.alive(actor)) game_.applyScriptChanges(actor, -1);

    HostVariables &after = bindings_.host();
    if (sound && after.musicvol != action.musicVolumeAtStart) {
        // Scaled back and clamped: 2.0 gives 256, which is set as 128; NaN gives 0.
        double v = after.musicvol * 128;
        game_.setMusicVolume(std::isnan(v) ? 0 : int(std::clamp(v, 0.0, 128.0)));
    }

    --depth_;
    eventActor_ = outerEvent;
    collideActor_ = outerCollide;
    // Only a nested run restores the outer run's saved state.
    if (depth_ > 0 && !saved_.empty()) {
        SavedRun &outer = saved_.back();
        after.frame = outer.frame;
        after.real_fps = outer.realFps;
        after.xmouse = outer.xmouse;
        after.ymouse = outer.ymouse;
        after.musicvol = outer.musicvol;
        bindings_.restoreCells(outer.cells);
        touched_ = std::move(outer.touched);
        saved_.pop_back();
    }
    return true;
}

}  // namespace tessary
