// Games of both layouts loaded by the runtime into the actor model.
#include <gtest/gtest.h>

#include "actors/actor_model.h"
#include "authoring/game_file_writer.h"
#include "authoring/path_record_writer.h"
#include "authoring/stored_actor_writer.h"
#include "data/stream.h"
#include "sdl_test_environment.h"
#include "shell/game_runtime.h"

namespace tessary {
namespace {

// Each test gets a runtime whose actor system is a real ActorModel. The fixture keeps a raw
// pointer to the model because ownership moves into the runtime through RuntimeSystems.
class ActorLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::startDummySdl());
        // Loading a game changes the global stored-string state, so it is saved here and put back
        // in TearDown.
        saved_ = storedStringState();
        auto model = std::make_unique<ActorModel>();
        model_ = model.get();
        RuntimeSystems systems;
        systems.actors = std::move(model);
        runtime_ = std::make_unique<GameRuntime>(std::move(systems));
    }
    void TearDown() override {
        // The runtime goes first, then the string state it may have changed is restored.
        runtime_.reset();
        storedStringState() = saved_;
    }

    LoadResult load(const std::vector<uint8_t> &bytes) {
        // The bytes are copied into a member because the stream reads them in place and the
        // runtime keeps that stream after loading returns.
        bytes_ = bytes;
        stream_.reset(SDL_RWFromConstMem(bytes_.data(), int(bytes_.size())));
        return runtime_->loadGameData(stream_.get(), 0);
    }
    // Turns the serial from the runtime's lookup into the model's actor. The last argument true is
    // the one that lets the lookup read an actor not yet loaded.
    Actor *find(const char *name) { return model_->actor(runtime_->findActor(RtString(name), false, false, true)); }

    std::unique_ptr<GameRuntime> runtime_;
    ActorModel *model_ = nullptr;
    std::vector<uint8_t> bytes_;
    RWopsPtr stream_;
    StoredStringState saved_;
};

// Every test actor gets origin 12, 34, read back later as x and pathOriginY. With the empty
// default path name, rock ends up with no x path.
StoredActorRecord actorRecord(const char *name, const char *path = "") {
    StoredActorRecord r;
    r.name = RtString(name);
    r.originX = 12;
    r.originY = 34;
    r.pathXName = RtString(path);
    return r;
}

MotionPath straightPath() {
    // Two keys: the first keeps its defaults, the second is at x 100 on frame 10.
    std::vector<PathKey> keys(2);
    keys[1].x = 100;
    keys[1].frame = 10;
    return MotionPath(RtString("line"), 11, keys);
}

TEST_F(ActorLoading, SequentialGamesReadTheirPathsAndActorsInPlace) {
    // Versions 2, 5 and 8 use the sequential layout, where paths and actors are read while the
    // file loads.
    for (uint32_t version : {2u, 5u, 8u}) {
        SCOPED_TRACE(version);
        GameFileDescription game;
        game.formatVersion = version;
        game.paths = {pathFileRecord(straightPath(), version)};
        // Both actor records are written with the same string state made for the version.
        StoredStringState names = gameFileStringState(version);
        game.actors = {{RtString("walker"), writeStoredActorRecord(actorRecord("walker", "line"), version, names)},
                       {RtString("rock"), writeStoredActorRecord(actorRecord("rock"), version, names)}};
        LoadResult loaded = load(writeGameFile(game));
        ASSERT_TRUE(loaded) << loaded.reason();
        Actor *walker = find("walker");
        ASSERT_NE(walker, nullptr);
        EXPECT_TRUE(walker->definedInGameFile);
        EXPECT_EQ(walker->vars().x, 12);
        ASSERT_NE(walker->paths.x, nullptr);
        EXPECT_EQ(walker->paths.x->name(), "line");
        EXPECT_EQ(walker->pathOriginY, 34);
        ASSERT_NE(find("rock"), nullptr);
        EXPECT_EQ(find("rock")->paths.x, nullptr);
    }
}

TEST_F(ActorLoading, IndexedGamesReadActorsOnDemandAndTheViewRecordIsTheView) {
    GameFileDescription game;
    game.formatVersion = 29;
    game.paths = {pathFileRecord(straightPath(), 29)};
    StoredActorRecord view = actorRecord("view");
    // The record is named view, given kind 3 and origin x 40, and the actor viewActor returns must
    // report that x.
    view.kind = 3;
    view.originX = 40;
    game.actors = {{RtString("view.0"), writeStoredActorRecord(view, 29)},
                   {RtString("walker.0"), writeStoredActorRecord(actorRecord("walker", "line"), 29)},
                   {RtString("broken.0"), {1, 2, 3}}};
    LoadResult loaded = load(writeGameFile(game));
    ASSERT_TRUE(loaded) << loaded.reason();
    Actor *v = model_->actor(runtime_->viewActor());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->definedInGameFile) << "the view came from its record";
    EXPECT_EQ(v->vars().x, 40);
    // A single actor named view means loading used the record rather than making a second view.
    EXPECT_EQ(runtime_->actors().actorsNamed(RtString("view"))->size(), 1u);

    Actor *walker = find("walker");
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->paths.x, nullptr) << "the path is read from its index entry";
    EXPECT_EQ(find("walker"), walker) << "found again, not read twice";
    EXPECT_EQ(find("broken"), nullptr);
}

}  // namespace
}  // namespace tessary
