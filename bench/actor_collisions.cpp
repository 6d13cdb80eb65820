// Actors moving in a 4000 x 4000 world, 30 % of them testing "Any Actor" collisions: the frame time
// per actor at 10 000 actors over that at 100, and the collision pass with its grid against testing
// every pair, on the same scene, after checking that both raise the same events. The same ratio is
// also given with the 10 000 actors in a world a hundred times larger, as sparse as the 100 actors,
// apart from the collision work that grows with the crowd.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/actors/action_fixtures.h"
#include "../tests/actors/actor_test_support.h"
#include "actors/actor_behaviour.h"
#include "actors/collision_pass.h"
#include "ratio_report.h"
#include "render/image_node.h"

namespace {

using namespace tessary;
using tessary::testing::TestServices;

constexpr int32_t kWorld = 4000;
// Ten times as wide and high: 10 000 actors in it are as far apart as 100 in the usual world.
constexpr int32_t kSparseWorld = 10 * kWorld;

struct World {
    World(int count, bool broadPhase, int32_t side = kWorld) : side(side) {
        storedStringState() = gameFileStringState(29);
        s.gameMode_ = true;
        s.embedded_ = true;
        s.addSprite("hunter", {{"still", 1}}, 16);
        s.addSprite("rock", {{"still", 1}}, 16);
        s.model.collisions().setBroadPhase(broadPhase);
        markers("hunter");
        uint32_t seed = 2024;
        auto next = [&seed](uint32_t range) {
            seed = seed * 1103515245u + 12345u;
            return int32_t((seed >> 8) % range);
        };
        for (int i = 0; i < count; ++i) {
            const char *name = i % 10 < 3 ? "hunter" : "rock";
            StoredActorRecord r = tessary::testing::storedActor(name);
            r.animations = {tessary::testing::plainAnimation("still")};
            r.initialAnimation = RtString("still");
            r.originX = next(uint32_t(side)) - side / 2;
            r.originY = next(uint32_t(side)) - side / 2;
            Actor &a = s.actor(s.readRecord(r, 29));
            s.model.activate(a);
            a.node->asImage()->setCollideByBox(true);
            s.actors().startProcessing(a.serial);
            if (name[0] == 'h') s.actors().addToCollisionSet(a.serial);
            a.vars().xvelocity = next(7) - 3;
            a.vars().yvelocity = next(7) - 3;
            actors.push_back(a.serial);
        }
    }
    // Collision and Collision Finish leave a mark in the actor's transparency.
    void markers(const char *name) {
        auto set = std::make_unique<ActorEventSet>(RtString(name));
        for (auto [kind, t] : {std::pair{EventKind::collision, 0.25}, std::pair{EventKind::collisionFinish, 0.5}}) {
            ActionRecord a = test::makeAction(kind, ActionKind::changeTransparency);
            a.setText(kind == EventKind::collision ? action_field::collisionName : action_field::eventName,
                      RtString("Any Actor"));
            a.setF64(action_field::transparency, t);
            set->addAction(std::make_unique<ActionRecord>(a));
        }
        s.model.behaviour().eventSets().add(std::move(set));
    }
    void move() {
        for (ActorSerial serial : actors) {
            Actor &a = s.actor(serial);
            // Turn back at the world's edges.
            if (a.vars().x < -side / 2.0 || a.vars().x > side / 2.0) a.vars().xvelocity = -a.vars().xvelocity;
            if (a.vars().y < -side / 2.0 || a.vars().y > side / 2.0) a.vars().yvelocity = -a.vars().yvelocity;
            s.model.updateActor(serial);
        }
    }
    void collide() {
        s.model.prepareCollisions();
        for (ActorSerial a : s.actors().collisionSet()) s.model.detectCollisions(a);
        for (ActorSerial a : actors) s.model.saveAnteriorPosition(a);
    }
    void frame() {
        move();
        collide();
    }
    uint64_t events() const { return s.model.collisions().collisionEvents(); }

    const int32_t side;
    TestServices s{640, 480};
    std::vector<ActorSerial> actors;
};

// The frames are timed in several rounds, the sizes taking turns, and each size keeps its best
// round: on a machine shared with other work a busy spell then slows the worst rounds alike.
void registerFrames() {
    constexpr int kRounds = 5;
    auto add = [](const std::string &name, int count, int32_t side) {
        benchmark::RegisterBenchmark(name.c_str(), [count, side](benchmark::State &state) {
            World world(count, true, side);
            for (auto _ : state) world.frame();
        })->Unit(benchmark::kMicrosecond);
    };
    for (int round = 0; round < kRounds; ++round) {
        for (int count : {100, 1000, 10000}) add("BM_Frame/" + std::to_string(count), count, kWorld);
        add("BM_FrameSparse/10000", 10000, kSparseWorld);
    }
}

void BM_PassWithGrid(benchmark::State &state) {
    World world(int(state.range(0)), true);
    for (auto _ : state) world.collide();
}
BENCHMARK(BM_PassWithGrid)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PassAllPairs(benchmark::State &state) {
    World world(int(state.range(0)), false);
    for (auto _ : state) world.collide();
}
BENCHMARK(BM_PassAllPairs)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both ways must raise the same events on the same frames before their times mean anything.
bool sameEvents(int count, int frames) {
    World grid(count, true), allPairs(count, false);
    for (int f = 0; f < frames; ++f) {
        grid.frame();
        allPairs.frame();
    }
    bool same = grid.events() == allPairs.events();
    for (size_t i = 0; same && i < grid.actors.size(); ++i) {
        const Actor &a = grid.s.actor(grid.actors[i]);
        const Actor &b = allPairs.s.actor(allPairs.actors[i]);
        same = a.transparency == b.transparency && a.vars().x == b.vars().x && a.vars().y == b.vars().y;
    }
    std::printf("Collision events over %d frames of %d actors: %llu with the grid, %llu testing every pair (%s)\n",
                frames, count, (unsigned long long)grid.events(), (unsigned long long)allPairs.events(),
                same ? "same" : "DIFFERENT");
    return same;
}

// Collision events per actor and frame: the world keeps its size, so they grow with the number of actors.
double eventsPerActorFrame(int count, int frames, int32_t side = kWorld) {
    World world(count, true, side);
    for (int f = 0; f < frames; ++f) world.frame();
    return double(world.events()) / count / frames;
}

}  // namespace

int main(int argc, char **argv) {
    if (!sameEvents(10000, 5)) return 1;
    registerFrames();
    benchmark::Initialize(&argc, argv);
    tessary::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto nanos = [&](const char *name) {
        auto it = reporter.nanosPerIteration.find(name);
        return it == reporter.nanosPerIteration.end() ? 0.0 : it->second;
    };
    double small = nanos("BM_Frame/100") / 100, large = nanos("BM_Frame/10000") / 10000;
    double sparse = nanos("BM_FrameSparse/10000") / 10000;
    double grid = nanos("BM_PassWithGrid/10000"), all = nanos("BM_PassAllPairs/10000");
    if (small > 0) std::printf("frame_time_per_actor: %.3f (10000 actors over 100 actors)\n", large / small);
    if (small > 0)
        std::printf("frame_time_per_actor_equally_sparse: %.3f (10000 actors in a %d x %d world over 100 actors)\n",
                    sparse / small, kSparseWorld, kSparseWorld);
    if (all > 0) std::printf("collision_pass: %.4f (grid over all pairs)\n", grid / all);
    double fewEvents = eventsPerActorFrame(100, 200), manyEvents = eventsPerActorFrame(10000, 10);
    double sparseEvents = eventsPerActorFrame(10000, 10, kSparseWorld);
    if (fewEvents > 0) {
        std::printf("collision_events_per_actor: %.1f (10000 actors over 100 actors)\n", manyEvents / fewEvents);
        std::printf(
            "collision_events_per_actor_equally_sparse: %.1f (10000 actors in a %d x %d world over 100 "
            "actors)\n",
            sparseEvents / fewEvents, kSparseWorld, kSparseWorld);
    }
    return 0;
}
