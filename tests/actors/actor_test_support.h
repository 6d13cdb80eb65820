/*
 * TestServices implements GameServices around a real ActorModel. The constructor attaches the
 * model and creates the world root and the view; the destructor deletes every actor, the root
 * last. setGame and addScriptRecords build an in-memory game stream from written records plus
 * index entries, and findActor reads actors from it on demand. Deferred operations are only
 * collected in `posted`, and modes and frame values are plain fields or constants. ActorTest
 * installs the version-29 stored-string layout and restores the previous one afterwards.
 */
#pragma once
// A stand-in for the runtime around a real actor model: the registry, the actor lookup by name
// over a game stream with its actor index, the deferred queue (kept, not run) and the modes.

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "actors/actor_model.h"
#include "actors/timer_scheduler.h"
#include "authoring/stored_actor_writer.h"
#include "data/game_file_index.h"
#include "data/guarded_read_stream.h"
#include "data/resource_archive.h"
#include "game/game_services.h"
#include "game/null_systems.h"
#include "render/image_tree.h"
#include "render/sprite_resource.h"

namespace tessary::testing {

class TestServices : public GameServices {
public:
    // The model is attached first, so that creating the axis and the view can already reach these
    // services.
    explicit TestServices(int screenW = 640, int screenH = 480) : screenW_(screenW), screenH_(screenH) {
        model.attach(*this);
        axis_ = model.createAxis();
        view_ = model.createView();
    }
    // Every actor but the axis is destroyed first, then the axis, and the stream is released only
    // after the actors.
    ~TestServices() override {
        for (ActorSerial serial : registry_.allActors())
            if (serial != axis_) model.destroyActor(serial);
        model.destroyActor(axis_);
        stream_.reset();
    }

    // A game stream of stored records at `version`; keys "name.clone" point at each record.
    void setGame(uint32_t version, const std::vector<StoredActorRecord> &records) {
        version_ = version;
        bytes_.clear();
        std::vector<GameFileIndexEntry> entries;
        StoredStringState state = gameFileStringState(version);
        for (const StoredActorRecord &r : records) {
            // Position 0 means "no record": the stream starts with a pad byte.
            if (bytes_.empty()) bytes_.push_back(0);
            entries.push_back(
                {RtString((r.name.str() + "." + std::to_string(r.cloneIndex)).c_str()), uint32_t(bytes_.size())});
            std::vector<uint8_t> b = writeStoredActorRecord(r, version, state);
            bytes_.insert(bytes_.end(), b.begin(), b.end());
        }
        indexes_.setActors(entries);
        // The memory stream reads bytes_ in place, so it is reopened after bytes_ changes.
        stream_.reset(SDL_RWFromConstMem(bytes_.data(), int(bytes_.size())));
        storedStringState() = state;
    }
    const std::vector<uint8_t> &gameBytes() const { return bytes_; }

    // Records appended to the game stream, each indexed as a script under its name.
    void addScriptRecords(const std::vector<std::pair<std::string, std::vector<uint8_t>>> &records) {
        std::vector<GameFileIndexEntry> entries;
        // Script records are appended after any actor records, so actor offsets written by setGame
        // remain valid.
        if (bytes_.empty()) bytes_.push_back(0);
        for (const auto &[name, record] : records) {
            entries.push_back({RtString(name.c_str()), uint32_t(bytes_.size())});
            bytes_.insert(bytes_.end(), record.begin(), record.end());
        }
        indexes_.setScripts(entries);
        stream_.reset(SDL_RWFromConstMem(bytes_.data(), int(bytes_.size())));
    }

    // Reads one record from bytes written for `version`.
    ActorSerial readRecord(const std::vector<uint8_t> &bytes, uint32_t version, std::string *reason = nullptr) {
        // The global string state is switched to this version and left that way; ActorTest
        // restores it when the test ends.
        storedStringState() = gameFileStringState(version);
        RWopsPtr rw(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
        GuardedReadStream in(rw.get());
        ActorSerial serial = model.readStoredActor(in, version);
        // On return, `reason` holds the stream's failure reason, if any.
        if (reason) *reason = in.reason();
        return serial;
    }
    ActorSerial readRecord(const StoredActorRecord &record, uint32_t version) {
        return readRecord(writeStoredActorRecord(record, version), version);
    }

    // No null check: the serial must name a live actor.
    Actor &actor(ActorSerial serial) { return *model.actor(serial); }
    Actor &axis() { return actor(axis_); }
    Actor &view() { return actor(view_); }

    // A sprite resource in the model's store with one action per entry of `frameCounts`.
    SpriteResource &addSprite(const char *name, const std::vector<std::pair<const char *, int>> &actions,
                              int side = 10) {
        // Action ids count up from 0 in list order. Frame i of an action is side + i wide and side
        // high.
        auto sprite = std::make_unique<SpriteResource>(RtString(name));
        uint32_t id = 0;
        for (auto [actionName, frames] : actions) {
            auto action = std::make_unique<SpriteAction>(RtString(actionName), id++);
            for (int i = 0; i < frames; ++i) {
                SpriteFrame frame;
                frame.width = side + i;
                frame.height = side;
                action->frames.push_back(std::move(frame));
            }
            sprite->addAction(std::move(action));
        }
        return *model.resources().addResource(std::move(sprite))->asSprite();
    }

    // GameServices.
    ActorRegistry &actors() override { return registry_; }
    // Like the runtime's lookup: while a region starts its members a loaded actor due at start-up
    // is started, and every actor found is offered to the current region.
    ActorSerial findActor(const RtString &name, bool searchStarted, bool allowDestroyed, bool create) override {
        // A name not found returns at once, without joining the current region.
        ActorSerial found = lookUp(name, searchStarted, allowDestroyed, create);
        if (found == kNoActor) return found;
        if (model.activatingRegion() && !model.isActive(found) && model.createAtStartup(found)) model.activate(found);
        model.joinCurrentRegion(found);
        return found;
    }
    ActorSerial lookUp(const RtString &name, bool searchStarted, bool allowDestroyed, bool create) {
        // Reserved names are never found. Started actors are searched only when asked, when
        // embedded, or while a region is activating; loaded actors are always searched.
        if (ActorRegistry::isReservedName(name)) return kNoActor;
        bool started = searchStarted || embedded_ || model.activatingRegion();
        if (started)
            if (ActorSerial s = registry_.started(name)) return s;
        if (ActorSerial loaded = registry_.loaded(name)) return loaded;
        if (!create || !stream_) return kNoActor;
        const ActorIndexEntry *entry = indexes_.actor(name);
        // Offset 0 is the pad byte, so an entry at 0 has no record. Destroyed entries count only
        // when allowDestroyed is set.
        if (!entry || entry->position == 0 || (entry->destroyed && !allowDestroyed)) return kNoActor;
        // The stream position is saved and restored around the read, so a lookup during another
        // read does not move it.
        int back = SDL_RWtell(stream_.get());
        SDL_RWseek(stream_.get(), int(entry->position), RW_SEEK_SET);
        GuardedReadStream in(stream_.get());
        ActorSerial serial = model.readStoredActor(in, version_);
        SDL_RWseek(stream_.get(), back, RW_SEEK_SET);
        // Read while a game runs embedded, an actor due at start-up starts at once.
        if (serial != kNoActor && embedded_ && model.createAtStartup(serial)) model.activate(serial);
        return serial;
    }
    bool postActorOperation(const DeferredOperation &operation) override {
        // Operations are kept for inspection and never run; reporting success lets callers go on
        // as if queued.
        posted.push_back(operation);
        return true;
    }
    ActorSerial viewActor() const override { return view_; }
    ActorSerial axisActor() const override { return axis_; }
    void setViewActor(ActorSerial view) override { view_ = view; }
    // Fixed answers: no deletion pass in progress, the first frame counts as drawn, the frame
    // counter stays 0, frames are 33 ms apart, and the mouse is at (0, 0).
    bool destroyingActors() const override { return false; }
    const GameSettings &settings() const override { return settings_; }
    uint32_t formatVersion() const override { return version_; }
    const GameFileIndexes &indexes() const override { return indexes_; }
    bool markDestroyed(const RtString &key) override { return indexes_.markDestroyed(key); }
    const KeyedTable<RtString, GameVariableRecord> &gameVariables() const override { return variables_; }
    const KeyedTable<RtString, TimerRecord> &timers() const override { return timers_; }
    SDL_RWops *gameStream() const override { return stream_.get(); }
    TimerScheduler &timerScheduler() override { return scheduler; }
    int32_t nextDepth() const override { return nextDepth_; }
    void setNextDepth(int32_t depth) override { nextDepth_ = depth; }
    KeyboardState &keyboard() override { return keyboard_; }
    bool gameMode() const override { return gameMode_; }
    bool embedded() const override { return embedded_; }
    bool paused() const override { return paused_; }
    void pauseGame(bool on) override { paused_ = on; }
    void suspendGame(bool on) override { suspended_ = on; }
    bool firstFrameDrawn() const override { return true; }
    int screenWidth() const override { return screenW_; }
    int screenHeight() const override { return screenH_; }
    uint32_t frameCounter() const override { return 0; }
    int realFps() const override { return realFps_; }
    uint32_t frameInterval() const override { return 33; }
    int mouseX() const override { return 0; }
    int mouseY() const override { return 0; }
    GameScriptSystem &scriptSystem() override { return scripts_; }
    SoundSystem &soundSystem() override { return sounds_; }
    GameControl &gameControl() override { return control_; }

    // Public, so tests can switch modes, frame rate or depth and read posted operations directly.
    ActorModel model;
    TimerScheduler scheduler;
    std::vector<DeferredOperation> posted;
    GameSettings settings_;
    bool gameMode_ = false;
    bool embedded_ = false;
    bool paused_ = false;
    bool suspended_ = false;
    int realFps_ = 30;
    int32_t nextDepth_ = 0;

private:
    // The destructor deletes every actor before these go.
    NullScriptSystem scripts_;
    NullSoundSystem sounds_;
    NullGameControl control_;
    ActorRegistry registry_;
    GameFileIndexes indexes_;
    KeyedTable<RtString, GameVariableRecord> variables_;
    KeyedTable<RtString, TimerRecord> timers_;
    KeyboardState keyboard_;
    std::vector<uint8_t> bytes_;
    RWopsPtr stream_;
    // Matches the version-29 layout ActorTest installs; setGame overwrites it.
    uint32_t version_ = 29;
    ActorSerial axis_ = kNoActor;
    ActorSerial view_ = kNoActor;
    int screenW_;
    int screenH_;
};

// Every test starts from the newest stored-string layout and leaves the state as it found it.
class ActorTest : public ::testing::Test {
protected:
    // The stored-string layout is global state, so it is saved here and put back in the
    // destructor.
    ActorTest() : saved_(storedStringState()) { storedStringState() = gameFileStringState(29); }
    ~ActorTest() override { storedStringState() = saved_; }

private:
    StoredStringState saved_;
};

// A record with the fields most tests care about.
inline StoredActorRecord storedActor(const char *name, const char *parent = "Axis") {
    // The parent name defaults to "Axis".
    StoredActorRecord r;
    r.name = RtString(name);
    r.parentName = RtString(parent);
    return r;
}

// The image file is the animation name plus ".png", with 30 frames per second unless given.
inline StoredAnimation plainAnimation(const char *name, uint16_t rate = 30) {
    StoredAnimation a;
    a.name = RtString(name);
    a.imageFile = RtString((std::string(name) + ".png").c_str());
    a.frameRate = rate;
    return a;
}

}  // namespace tessary::testing
