/*
 * Supplies fakes of the actor and script systems for runtime tests, and a FakeWorld that hands
 * them to a GameRuntime while keeping raw pointers to both. The actor fake keeps FakeActor records
 * in a map by serial and mirrors each one into the runtime's ActorRegistry through the
 * GameServices pointer that attach sets, so attach must run before make or any read. Both fakes
 * append to one log vector owned by the actor fake, so a test can check the order of calls across
 * the two, and logged filters that log by prefix.
 */
#pragma once
// A small actor world for runtime tests: actors are plain records keyed by serial, registered in
// the runtime's registry like real ones, and every call the runtime makes is logged.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/stream.h"
#include "game/null_systems.h"
#include "render/tree_node.h"
#include "shell/game_runtime.h"

namespace tessary::testing {

// Per-actor state the fake tracks. node stays null unless a test sets one, and copy marks actors
// made by createCopy.
struct FakeActor {
    std::string name;
    std::string cloneName;
    bool active = false;
    bool createAtStartup = true;
    bool visible = true;
    ActorSerial parent = kNoActor;
    double x = 0;
    double y = 0;
    TreeNode *node = nullptr;
    bool copy = false;
};

class FakeActorSystem : public NullActorSystem {
public:
    void attach(GameServices &services) override { runtime_ = &services; }

    // Makes an actor, registers it as loaded under its name and clone name, and returns its serial.
    ActorSerial make(const std::string &name, int clone = 0, bool createAtStartup = true) {
        // Serials come from the runtime's registry, so they agree with the ones the runtime hands
        // out.
        ActorSerial serial = runtime_->actors().newSerial();
        FakeActor actor;
        actor.name = name;
        // Clone 0 of Ship gives Ship.0, and both that and the bare name map to this serial in the
        // loaded table.
        actor.cloneName = name + "." + std::to_string(clone);
        actor.createAtStartup = createAtStartup;
        actors[serial] = actor;
        runtime_->actors().addActor(serial, RtString(name.c_str()));
        runtime_->actors().setLoaded(RtString(actor.cloneName.c_str()), serial);
        runtime_->actors().setLoaded(RtString(name.c_str()), serial);
        return serial;
    }
    // Starts it the way activation does: started tables and per-frame processing.
    void start(ActorSerial serial) {
        FakeActor &actor = actors.at(serial);
        actor.active = true;
        ActorRegistry &registry = runtime_->actors();
        // Starting moves both names from the loaded table to the started one, so a later lookup of
        // the loaded table by name finds nothing.
        registry.eraseLoaded(RtString(actor.name.c_str()), serial);
        registry.eraseLoaded(RtString(actor.cloneName.c_str()), serial);
        registry.setStarted(RtString(actor.cloneName.c_str()), serial);
        registry.setStarted(RtString(actor.name.c_str()), serial);
        registry.startProcessing(serial);
    }

    RtString cloneName(ActorSerial serial) override {
        auto it = actors.find(serial);
        // An unknown serial yields an empty RtString instead of throwing.
        return it == actors.end() ? RtString() : RtString(it->second.cloneName.c_str());
    }

    ActorSerial createAxis() override {
        axis = make("Axis");
        return axis;
    }
    ActorSerial createView() override {
        log.push_back("createView");
        ActorSerial view = make("view");
        // The runtime learns its view from this call, so viewActor reports it as soon as
        // createView returns.
        runtime_->setViewActor(view);
        return view;
    }
    void applySettings(ActorSerial, ActorSerial view, const GameSettings &settings) override {
        // Only the size is kept, so tests can compare it with the loaded settings.
        viewSize = {settings.width, settings.height};
        log.push_back("applySettings view=" + std::to_string(view));
    }
    void destroyActor(ActorSerial actor) override {
        log.push_back("destroy " + actors.at(actor).name);
        actors.erase(actor);
    }
    ActorSerial readStoredActor(GuardedReadStream &in, uint32_t formatVersion) override {
        SDL_RWops *stream = in.rw();
        // The test records hold a 32-bit clone index and a stored name.
        uint32_t clone = readU32(stream);
        RtString name = readStoredString(stream);
        readVersions.push_back(formatVersion);
        // Whether the actor is due at startup comes from storedCreateAtStartup at read time, so a
        // test can flip it between lookups.
        ActorSerial serial = make(name.str(), int(clone), storedCreateAtStartup);
        log.push_back("read " + actors.at(serial).cloneName);
        return serial;
    }
    // count comes first so an unknown serial answers false instead of making at throw.
    bool isActive(ActorSerial actor) override { return actors.count(actor) && actors.at(actor).active; }
    bool createAtStartup(ActorSerial actor) override { return actors.at(actor).createAtStartup; }
    void activate(ActorSerial actor) override {
        log.push_back("activate " + actors.at(actor).cloneName);
        start(actor);
    }
    void setVisible(ActorSerial actor, bool visible) override { actors.at(actor).visible = visible; }
    ActorSerial createCopy(ActorSerial model) override {
        // The copy is a fresh clone 0 of the model's name, and starting it puts it in the started
        // table under that name.
        ActorSerial copy = make(actors.at(model).name);
        actors.at(copy).copy = true;
        start(copy);
        return copy;
    }
    TreeNode *node(ActorSerial actor) override { return actors.count(actor) ? actors.at(actor).node : nullptr; }
    ActorSerial parent(ActorSerial actor) override { return actors.at(actor).parent; }
    void setPosition(ActorSerial actor, double x, double y) override {
        FakeActor &a = actors.at(actor);
        a.x = x;
        a.y = y;
        // Positions are truncated to int32 for the tree node, which only moves when one is
        // attached.
        if (a.node) a.node->setPosition(int32_t(x), int32_t(y));
        log.push_back("setPosition " + a.name + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void updateActor(ActorSerial actor) override {
        log.push_back("update " + actors.at(actor).name);
        // onUpdate lets a test act in the middle of a frame, after the update has been logged.
        if (onUpdate) onUpdate(actor);
    }
    void prepareCollisions() override { log.push_back("prepareCollisions"); }
    void detectCollisions(ActorSerial actor) override { log.push_back("collide " + actors.at(actor).name); }
    void clearContactPairs() override { log.push_back("clearContactPairs"); }
    void saveAnteriorPosition(ActorSerial actor) override { log.push_back("anterior " + actors.at(actor).name); }
    void showCursor(int, int) override { log.push_back("cursor"); }
    void checkRegions() override { log.push_back("checkRegions"); }
    void raiseViewCreation(ActorSerial) override { log.push_back("viewCreation"); }
    void operationEntryPoint(const DeferredOperation &) override { log.push_back("entryPoint"); }
    void loadRegions(const std::vector<RegionRecord> &regions) override {
        log.push_back("loadRegions " + std::to_string(regions.size()));
    }
    void makeDefaultRegion(const std::vector<RtString> &keys) override {
        defaultRegionKeys.clear();
        for (const RtString &key : keys) defaultRegionKeys.push_back(key.str());
        log.push_back("makeDefaultRegion");
    }
    void releaseRegions() override { log.push_back("releaseRegions"); }
    void joinCurrentRegion(ActorSerial actor) override { joined.push_back(actor); }
    // The runtime asks this whether a region is activating; tests set regionActivation directly.
    bool activatingRegion() override { return regionActivation; }
    // Sequential records in tests are a 32-bit tag.
    bool readPathRecord(GuardedReadStream &in, uint32_t) override {
        // The tag is logged as a number, so a test can read the order in which records were met.
        log.push_back("path " + std::to_string(readU32(in.rw())));
        return true;
    }
    bool readEventSetRecord(GuardedReadStream &in, uint32_t) override {
        log.push_back("eventSet " + std::to_string(readU32(in.rw())));
        return true;
    }

    // The names of the log entries that start with `prefix`, in order.
    std::vector<std::string> logged(const std::string &prefix) const {
        std::vector<std::string> out;
        for (const std::string &line : log)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    GameServices *runtime_ = nullptr;
    std::map<ActorSerial, FakeActor> actors;
    std::vector<std::string> log;
    std::vector<ActorSerial> joined;
    // The format version passed to each readStoredActor call, one entry per read, in order.
    std::vector<uint32_t> readVersions;
    std::vector<std::string> defaultRegionKeys;
    std::pair<int, int> viewSize{0, 0};
    ActorSerial axis = kNoActor;
    bool storedCreateAtStartup = true;
    bool regionActivation = false;
    std::function<void(ActorSerial)> onUpdate;
};

// Records what loading hands to the script system, in the actor system's log.
class FakeScriptSystem : public NullScriptSystem {
public:
    // The log is held by reference, so the actor fake that owns it must outlive this one; in
    // FakeWorld the same runtime ends up owning both.
    explicit FakeScriptSystem(std::vector<std::string> &sharedLog) : log(sharedLog) {}
    void declareActorName(const RtString &name) override { log.push_back("actorName " + name.str()); }
    void loadActorVariables(const std::vector<ActorVariableDeclaration> &d) override {
        log.push_back("actorVariables " + std::to_string(d.size()));
    }
    void loadGlobalCode(const std::vector<GlobalCodeItem> &items, bool embedded) override {
        log.push_back("globalCode " + std::to_string(items.size()) + (embedded ? " pending" : " compiled"));
    }
    void clearGlobalCode() override { log.push_back("clearGlobalCode"); }
    // Storage as scripts would size it: 4, 8 or 256 bytes a value, times the array size.
    void declareGameVariable(const GameVariableRecord &v) override {
        log.push_back("variable " + v.name.str());
        // Type 0 takes 4 bytes, type 1 takes 8 and any other type 256. An arraySize below 1 counts
        // as 1, so a type 1 array of 3 gets 24 zero bytes.
        size_t each = v.type == 0 ? 4 : v.type == 1 ? 8 : 256;
        storage[v.name.str()].assign(each * size_t(std::max(1, v.arraySize)), 0);
    }
    void removeGameVariable(const RtString &name) override {
        log.push_back("removeVariable " + name.str());
        storage.erase(name.str());
    }
    void resetGameVariables() override {
        log.push_back("resetVariables");
        // Zeroes every buffer in place, keeping names and sizes.
        for (auto &[name, bytes] : storage) std::fill(bytes.begin(), bytes.end(), 0);
    }
    std::span<uint8_t> gameVariableStorage(const RtString &name) override {
        auto found = storage.find(name.str());
        // A name never declared gives an empty span.
        return found == storage.end() ? std::span<uint8_t>() : std::span<uint8_t>(found->second);
    }
    std::map<std::string, std::vector<uint8_t>> storage;
    bool readScriptRecord(GuardedReadStream &in, uint32_t) override {
        log.push_back("script " + std::to_string(readU32(in.rw())));
        return true;
    }
    // The flag picks the log text: true logs compileFailed, false logs compileScripts.
    void compileScripts(bool second) override { log.push_back(second ? "compileFailed" : "compileScripts"); }
    std::vector<std::string> &log;
};

// A runtime over fake systems, with handles on them.
struct FakeWorld {
    explicit FakeWorld(std::unique_ptr<SoundSystem> sounds = nullptr) {
        auto actorSystem = std::make_unique<FakeActorSystem>();
        // The script fake binds to the actor fake's log before ownership moves. That works because
        // moving the unique_ptr leaves the object where it is.
        auto scriptSystem = std::make_unique<FakeScriptSystem>(actorSystem->log);
        // These raw handles stay valid while runtime owns both systems and dangle once runtime is
        // reset.
        actors = actorSystem.get();
        scripts = scriptSystem.get();
        RuntimeSystems systems;
        systems.actors = std::move(actorSystem);
        systems.scripts = std::move(scriptSystem);
        systems.sounds = std::move(sounds);
        runtime = std::make_unique<GameRuntime>(std::move(systems));
    }
    FakeActorSystem *actors = nullptr;
    FakeScriptSystem *scripts = nullptr;
    std::unique_ptr<GameRuntime> runtime;
};

}  // namespace tessary::testing
