/*
 * Implements every pure method of the actor, script, sound and game-control interfaces with an
 * inert answer: kNoActor, false, 0, an empty name or span, or nothing done. The record readers are
 * the exception: they mark the stream failed with a reason naming the record kind.
 * NullScriptSystem owns the one piece of state, a HeapActorRecordMemory that it hands out by
 * reference.
 */
#pragma once
// Systems that stand for a game without actors, scripts or sound: nothing is made, found, declared
// or played. The runtime installs them for a missing system; tests derive from them and override
// only what they watch.

#include "game/actor_system.h"
#include "game/game_control.h"
#include "game/script_system.h"
#include "game/sound_system.h"

namespace tessary {

class NullActorSystem : public ActorSystem {
public:
    // services is ignored, so none of these objects keeps a reference to the runtime.
    void attach(GameServices &) override {}

    ActorSerial createAxis() override { return kNoActor; }
    ActorSerial createView() override { return kNoActor; }
    void applySettings(ActorSerial, ActorSerial, const GameSettings &) override {}
    void screenResized(ActorSerial, int, int) override {}
    void destroyActor(ActorSerial) override {}
    bool isActive(ActorSerial) override { return false; }
    // The one actor query answered true: every actor counts as made at startup, while the other
    // queries say not active and no parent.
    bool createAtStartup(ActorSerial) override { return true; }
    void activate(ActorSerial) override {}
    void setVisible(ActorSerial, bool) override {}
    ActorSerial createCopy(ActorSerial) override { return kNoActor; }
    TreeNode *node(ActorSerial) override { return nullptr; }
    ActorSerial parent(ActorSerial) override { return kNoActor; }
    RtString cloneName(ActorSerial) override { return RtString(); }
    void setPosition(ActorSerial, double, double) override {}

    // A game that stores records needs an actor model to read them.
    ActorSerial readStoredActor(GuardedReadStream &in, uint32_t) override {
        // Returns kNoActor, the failure value readStoredActor documents, after setting the
        // stream's reason.
        in.fail("Stored actors cannot be read");
        return kNoActor;
    }
    bool readPathRecord(GuardedReadStream &in, uint32_t) override {
        in.fail("Path records cannot be read");
        return false;
    }
    bool readEventSetRecord(GuardedReadStream &in, uint32_t) override {
        in.fail("Event set records cannot be read");
        return false;
    }
    void loadIndexedPaths() override {}
    void destroyPaths() override {}

    void updateActor(ActorSerial) override {}
    void prepareCollisions() override {}
    void detectCollisions(ActorSerial) override {}
    void clearContactPairs() override {}
    void saveAnteriorPosition(ActorSerial) override {}
    void showCursor(int, int) override {}
    void raiseViewCreation(ActorSerial) override {}
    void operationEntryPoint(const DeferredOperation &) override {}

    void loadRegions(const std::vector<RegionRecord> &) override {}
    void makeDefaultRegion(const std::vector<RtString> &) override {}
    void checkRegions() override {}
    void releaseRegions() override {}
    void clearRegions() override {}
    void joinCurrentRegion(ActorSerial) override {}
    bool activatingRegion() override { return false; }
};

class NullScriptSystem : public GameScriptSystem {
public:
    void attach(GameServices &) override {}
    void declareActorName(const RtString &) override {}
    void loadActorVariables(const std::vector<ActorVariableDeclaration> &) override {}
    void loadGlobalCode(const std::vector<GlobalCodeItem> &, bool) override {}
    void clearGlobalCode() override {}
    void declareGameVariable(const GameVariableRecord &) override {}
    void removeGameVariable(const RtString &) override {}
    void resetGameVariables() override {}
    // No variable has storage here: callers get a span of size 0 for any name.
    std::span<uint8_t> gameVariableStorage(const RtString &) override { return {}; }
    bool readScriptRecord(GuardedReadStream &in, uint32_t) override {
        in.fail("Script records cannot be read");
        return false;
    }
    void compileScripts(bool) override {}
    void destroyScripts() override {}
    // The reference stays valid as long as this object does; this memory is the only member that
    // any of these classes holds.
    ActorRecordMemory &actorRecordMemory() override { return recordMemory_; }
    // conditionResult may be null; when it is given, it is set to 0 so a caller never reads an
    // unset condition, and the call returns false for every script name.
    bool runScript(const RtString &, ActorSerial, ActorSerial, int32_t *conditionResult) override {
        if (conditionResult) *conditionResult = 0;
        return false;
    }

private:
    HeapActorRecordMemory recordMemory_;
};

class NullSoundSystem : public SoundSystem {
public:
    void attach(GameServices &) override {}
    // No device ever opens, so deviceOpen stays false.
    bool openDevice(const GameSettings &) override { return false; }
    void closeDevice() override {}
    bool deviceOpen() const override { return false; }
    void pauseAll(bool) override {}
    void resetChannels() override {}
    void freeSoundsAndMusic() override {}
    // playSound answers kNoChannel; playMusic answers 0.
    int playSound(const RtString &, int, int, int) override { return kNoChannel; }
    int playMusic(const RtString &, int, int, int) override { return 0; }
    void stopSound(int) override {}
    void setVolume(int, double) override {}
    void setPan(int, double) override {}
    // Reads report kFullVolume whatever setMusicVolume was given, since the setter keeps nothing.
    int musicVolume() const override { return kFullVolume; }
    void setMusicVolume(int) override {}
};

// A player that keeps nothing, switches nowhere and opens nothing.
class NullGameControl : public GameControl {
public:
    void saveVars(const RtString &, const RtString &) override {}
    void loadVars(const RtString &, const RtString &) override {}
    // Both return 0, the answer the interface gives outside game mode, even exitGame, which
    // otherwise answers 1.
    int loadGame(const char *) override { return 0; }
    int exitGame() override { return 0; }
    void openUrl(const char *) override {}
};

}  // namespace tessary
