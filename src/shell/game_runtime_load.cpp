#include <unistd.h>

#include <climits>
#include <cstring>

#include "data/data_file.h"
#include "data/embedded_file.h"
#include "data/game_file_sections.h"
#include "data/guarded_read_stream.h"
#include "data/stream.h"
#include "shell/game_runtime.h"

namespace tessary {

namespace {

namespace gf = game_format;

// Names that scripts already know as members of every actor or as host variables.
bool isBuiltinVariableName(const RtString &name) {
    static const char *const kNames[] = {
        "x",         "y",         "xprevious", "yprevious", "width",     "height",  "r",      "g",
        "b",         "transp",    "pathpos",   "animpos",   "animindex", "nframes", "angle",  "diretional_velocity",
        "xvelocity", "yvelocity", "xscreen",   "yscreen",   "text",      "frame",   "xmouse", "ymouse",
        "musicvol"};
    for (const char *builtin : kNames)
        if (name == builtin) return true;
    return false;
}

// The reason of a failed read; readers that stop without one leave the generic message.
LoadResult readFailure(const GuardedReadStream &in) {
    return LoadResult::failure(in.reason().empty() ? "Damaged game file" : in.reason());
}

}  // namespace

void GameRuntime::unloadGame() {
    gameFilePath = RtString();
    gameDirectory = RtString();
    settings_.description = RtString();
    settings_.title = RtString();
    actorSystem_->destroyPaths();
    // Three passes: deleting an actor can make others (its destroy event runs actions).
    destroyingActors_ = true;
    for (int pass = 0; pass < 3; ++pass)
        for (ActorSerial actor : registry_.allActors())
            if (actor != axis_) destroyActorNow(actor);
    destroyingActors_ = false;
    // Timers die with their actors; whatever is left belonged to the game.
    actorTimers_.clear();
    scriptSystem_->destroyScripts();
    if (audioOpen_) soundSystem_->freeSoundsAndMusic();
    for (const RtString &name : variables_.keys()) scriptSystem_->removeGameVariable(name);
    variables_.clear();
    timers_.clear();
    regions_.clear();
    actorSystem_->clearRegions();
    scriptSystem_->clearGlobalCode();
    globalCode_.clear();
    actorVariables_.clear();
    // The axis lives as long as the runtime.
    registry_.resetKeeping(axis_);
    view_ = kNoActor;
    nextDepth_ = 0;
    keyboard_.restoreDefaultRemap();
    // Nothing may be read on demand for a game that is gone.
    indexes_.clear();
    sequentialActorKeys_.clear();
    gameStream_ = nullptr;
}

void GameRuntime::resetToEmptyGame() {
    unloadGame();
    ActorSerial view = actorSystem_->createView();
    if (view != kNoActor) view_ = view;
}

LoadResult GameRuntime::rejectLoad(uint32_t previousVersion, const StoredStringState &previousState,
                                   std::string reason) {
    // A file that is refused before anything is unloaded leaves the current game as it was.
    formatVersion_ = previousVersion;
    storedStringState() = previousState;
    return LoadResult::failure(std::move(reason));
}

LoadResult GameRuntime::loadGameData(SDL_RWops *stream, uint32_t baseOffset) {
    if (!stream) return LoadResult::failure("No game data");
    uint32_t previousVersion = formatVersion_;
    StoredStringState previousState = storedStringState();
    formatVersion_ = 0;
    actorReadFailure_.clear();
    // Embedded music reads the same container stream from the audio thread. The lock is held
    // only while reading: unloading and applying settings wait for that thread.
    auto containerLock = lockContainerStream();
    GuardedReadStream in(stream);
    uint32_t version = readU32(in.rw());
    publishGameFormatVersion(version);
    if (in.failed()) return rejectLoad(previousVersion, previousState, in.reason());
    if (version == 0 || version > gf::kNewest)
        return rejectLoad(previousVersion, previousState,
                          "Game file format " + std::to_string(version) + " is not supported");
    if (version > gf::kLastSequential) {
        uint32_t writer = readU32(in.rw());
        if (in.failed()) return rejectLoad(previousVersion, previousState, in.reason());
        if (writer > gf::kNewestWriter)
            return rejectLoad(previousVersion, previousState, "Game file written by a newer tool");
    }
    int afterHeader = SDL_RWtell(stream);
    containerLock.unlock();
    unloadGame();
    LoadResult loaded = version <= gf::kLastSequential ? loadSequential(in, version, afterHeader)
                                                       : loadIndexed(in, version, baseOffset, afterHeader);
    if (!loaded) resetToEmptyGame();
    return loaded;
}

LoadResult GameRuntime::loadIndexed(GuardedReadStream &in, uint32_t version, uint32_t baseOffset, int start) {
    GameFileContents game;
    game.formatVersion = version;
    // Fields a version does not store keep the values in force.
    game.settings = settings_;
    {
        auto containerLock = lockContainerStream();
        SDL_RWseek(in.inner(), start, RW_SEEK_SET);
        if (!readIndexedGameFile(in, baseOffset, game)) return readFailure(in);
    }

    indexes_.setEventSets(game.eventSets);
    indexes_.setPaths(game.paths);
    indexes_.setScripts(game.scripts);
    indexes_.setActors(game.actors);
    gameStream_ = in.inner();
    formatVersion_ = version;

    if (version >= gf::kActorVariables) {
        actorVariables_ = std::move(game.actorVariables);
        scriptSystem_->loadActorVariables(actorVariables_);
    }
    regions_ = std::move(game.regions);
    actorSystem_->loadRegions(regions_);
    bool earlyCode = version >= gf::kEarlyGlobalCode && version < gf::kLateGlobalCode;
    if (version >= gf::kEarlyGlobalCode) {
        for (const ActorIndexEntry &entry : indexes_.actorEntries())
            scriptSystem_->declareActorName(GameFileIndexes::actorNameOfKey(entry.key));
    }
    globalCode_ = std::move(game.globalCode);
    if (earlyCode) scriptSystem_->loadGlobalCode(globalCode_, embedded_);
    for (const GameVariableRecord &variable : game.variables) declareGameVariable(variable);
    if (version >= gf::kLateGlobalCode) scriptSystem_->loadGlobalCode(globalCode_, embedded_);
    for (const TimerRecord &timer : game.timers) addTimer(timer);
    if (version >= gf::kNextDepth) nextDepth_ = game.nextDepth;
    // Indexed games always play in stereo, whatever their stored flag says.
    game.settings.stereo = true;
    applySettings(game.settings);
    return loadOutcome(in);
}

LoadResult GameRuntime::loadOutcome(const GuardedReadStream &in) const {
    if (in.failed()) return readFailure(in);
    // The view or a start-up actor read on demand while the game was being set up.
    if (!actorReadFailure_.empty()) return LoadResult::failure(actorReadFailure_);
    return LoadResult::success();
}

void GameRuntime::declareGameVariable(const GameVariableRecord &variable) {
    if (isBuiltinVariableName(variable.name)) return;
    scriptSystem_->declareGameVariable(variable);
    variables_.insert(variable.name, variable);
}

void GameRuntime::addTimer(const TimerRecord &timer) {
    if (!timerIsUsable(timer) || timers_.contains(timer.name)) return;
    timers_.insert(timer.name, timer);
}

LoadResult GameRuntime::loadSequential(GuardedReadStream &in, uint32_t version, int start) {
    formatVersion_ = version;
    SDL_RWops *rw = in.rw();
    // Every record of this layout takes at least one byte, so no count can claim more than is left.
    auto readRecords = [&](const char *what, auto &&readOne) {
        uint16_t count = readU16(rw);
        if (in.failed() || !in.countFits(count, 1, what)) return false;
        for (uint16_t i = 0; i < count; ++i)
            if (!readOne() || in.failed()) return false;
        return true;
    };
    auto readVariable = [&] {
        GameVariableRecord variable;
        if (!readSequentialVariable(in, version, variable)) return false;
        declareGameVariable(variable);
        return true;
    };
    auto readTimer = [&] {
        TimerRecord timer;
        if (!readSequentialTimer(in, timer)) return false;
        addTimer(timer);
        return true;
    };
    GameSettings settings = settings_;
    {
        auto containerLock = lockContainerStream();
        SDL_RWseek(in.inner(), start, RW_SEEK_SET);
        bool ok =
            readRecords("Path count larger than the file", [&] { return actorSystem_->readPathRecord(in, version); }) &&
            readRecords("Script count larger than the file",
                        [&] { return scriptSystem_->readScriptRecord(in, version); }) &&
            readRecords("Variable count larger than the file", readVariable) &&
            readRecords("Event set count larger than the file",
                        [&] { return actorSystem_->readEventSetRecord(in, version); });
        if (ok) readU8(rw);
        ok = ok && readRecords("Timer count larger than the file", readTimer) &&
             readRecords("Actor count larger than the file", [&] { return readSequentialActor(in, version); }) &&
             readSequentialSettings(in, version, settings);
        if (!ok || in.failed()) return readFailure(in);
    }
    // These games keep the audio device as it is: their stored audio settings become the current ones.
    settings_.audioFrequency = settings.audioFrequency;
    settings_.stereo = settings.stereo;
    settings_.mixingChannels = settings.mixingChannels;
    applySettings(settings);
    LoadResult outcome = loadOutcome(in);
    if (outcome) scriptSystem_->compileScripts(false);
    return outcome;
}

bool GameRuntime::readSequentialActor(GuardedReadStream &in, uint32_t version) {
    ActorSerial actor = actorSystem_->readStoredActor(in, version);
    if (actor == kNoActor) return false;
    // Without an actor index these keys are what the default region starts.
    sequentialActorKeys_.push_back(actorSystem_->cloneName(actor));
    return true;
}

LoadResult GameRuntime::readWholeGame() {
    // Loaded from a file outside a container: everything is read now, as the file is closed next.
    actorSystem_->loadIndexedPaths();
    int32_t depth = nextDepth_;
    for (const ActorIndexEntry &entry : indexes_.actorEntries())
        if (entry.position != 0) findActor(entry.key, false, false, true);
    nextDepth_ = depth;
    if (formatVersion_ <= gf::kLastSequential) scriptSystem_->compileScripts(true);
    if (!actorReadFailure_.empty()) return LoadResult::failure(actorReadFailure_);
    return LoadResult::success();
}

LoadResult GameRuntime::loadGameFile(const RtString &path) {
    SDL_RWops *file = openDataFile(path, "rb");
    if (!file) return LoadResult::failure("Couldn't open " + path.str());
    LoadResult loaded = loadGameData(file, 0);
    LoadResult whole = LoadResult::success();
    if (loaded && !embedded_) {
        whole = readWholeGame();
        if (!whole) unloadGame();
    }
    SDL_RWclose(file);
    if (gameStream_ == file) gameStream_ = nullptr;
    if (!loaded) return loaded;
    if (!whole) {
        resetToEmptyGame();
        return whole;
    }
    gameFilePath = path;
    char directory[PATH_MAX];
    if (getcwd(directory, sizeof directory)) gameDirectory = RtString(directory);
    return LoadResult::success();
}

// ---- Finding actors by name ---------------------------------------------------------------------

ActorSerial GameRuntime::findActor(const RtString &name, bool searchStarted, bool allowDestroyed, bool create) {
    if (ActorRegistry::isReservedName(name)) return kNoActor;
    bool started = searchStarted || embedded_ || actorSystem_->activatingRegion();
    ActorSerial result = started ? registry_.started(name) : kNoActor;
    if (result == kNoActor) {
        ActorSerial loaded = registry_.loaded(name);
        if (loaded != kNoActor)
            result = started ? instantiateLoaded(loaded, name, allowDestroyed) : loaded;
        else if (create && (embedded_ || !gameMode_))
            result = loadFromIndex(name, allowDestroyed);
    }
    if (result != kNoActor) actorSystem_->joinCurrentRegion(result);
    return result;
}

ActorSerial GameRuntime::instantiateLoaded(ActorSerial loaded, const RtString &name, bool allowDestroyed) {
    if (!actorSystem_->createAtStartup(loaded)) {
        // Not due yet: found, but hidden and not started.
        actorSystem_->setVisible(loaded, false);
        return loaded;
    }
    // Games of the sequential layout have no actor index: every actor read with them may start.
    if (formatVersion_ > gf::kLastSequential) {
        const ActorIndexEntry *entry = indexes_.actor(name);
        if (!entry || entry->position == 0 || (entry->destroyed && !allowDestroyed)) return kNoActor;
    }
    if (!embedded_) return actorSystem_->createCopy(loaded);
    actorSystem_->activate(loaded);
    actorSystem_->setVisible(loaded, true);
    return loaded;
}

ActorSerial GameRuntime::loadFromIndex(const RtString &name, bool allowDestroyed) {
    if (!gameStream_) return kNoActor;
    const ActorIndexEntry *entry = indexes_.actor(name);
    if (!entry || entry->position == 0 || (entry->destroyed && !allowDestroyed)) return kNoActor;
    ActorSerial actor = kNoActor;
    {
        // Embedded music reads the same container stream from the audio thread.
        auto containerLock = lockContainerStream();
        int back = SDL_RWtell(gameStream_);
        if (SDL_RWseek(gameStream_, int(entry->position), RW_SEEK_SET) < 0) return kNoActor;
        GuardedReadStream in(gameStream_);
        actor = actorSystem_->readStoredActor(in, formatVersion_);
        if (actor == kNoActor && actorReadFailure_.empty())
            actorReadFailure_ = in.reason().empty() ? "Damaged actor " + name.str() : in.reason();
        SDL_RWseek(gameStream_, back, RW_SEEK_SET);
    }
    if (actor == kNoActor || !embedded_) return actor;
    if (actorSystem_->createAtStartup(actor))
        actorSystem_->activate(actor);
    else
        actorSystem_->setVisible(actor, false);
    return actor;
}

}  // namespace tessary
