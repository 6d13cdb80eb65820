// A game of 1 000 actors, each running the same Draw Actor script every frame: what a script run
// costs with its bindings, host variables and write-back, against the virtual machine running the
// same compiled body with the event actor bound once per actor and nothing else.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/script_actor_record.h"
#include "ratio_report.h"
#include "script/api/script_bindings.h"
#include "script/api/script_runner.h"

namespace tessary {
namespace {

constexpr int kActors = 1000;
const char *const kBody = "x = x + 1; y = y + xvelocity; if (x > 100) x = 0;";

// Actors with records in script memory; the exchange itself is the actor model's and not timed here.
class BenchAccess final : public ScriptGameAccess {
public:
    void allocate(ScriptBindings &bindings) {
        for (int i = 0; i < kActors; ++i) records.push_back(bindings.engine().allocateHostBlock(bindings.recordSize()));
    }
    ActorSerial actorNamed(const std::string &) override { return kNoActor; }
    bool alive(ActorSerial a) override { return a >= 1 && a <= records.size(); }
    uint32_t recordAddress(ActorSerial a) override { return alive(a) ? records[a - 1] : 0; }
    ActorSerial parentOf(ActorSerial) override { return kNoActor; }
    ActorSerial creatorOf(ActorSerial) override { return kNoActor; }
    void prepareForScript(ActorSerial, int) override {}
    void applyScriptChanges(ActorSerial, int) override {}
    std::vector<std::string> actorNames() override { return {}; }
    uint32_t frameCounter() override { return 1; }
    uint32_t ticks() override { return 1; }
    int realFps() override { return 30; }
    int mouseX() override { return 0; }
    int mouseY() override { return 0; }
    bool soundOn() override { return false; }
    int musicVolume() override { return 0; }
    void setMusicVolume(int) override {}

    std::vector<uint32_t> records;
};

struct Game {
    Game() {
        if (!bindings.setUp({})) std::abort();
        access.allocate(bindings);
        action.source = kBody;
        if (!runner.compile(action, false)) std::abort();
    }
    double checksum() {
        double sum = 0;
        for (uint32_t r : access.records) sum += bindings.engine().memory().as<ScriptActorRecord>(r)->x;
        return sum;
    }
    ScriptBindings bindings;
    BenchAccess access;
    ScriptRunner runner{bindings, access};
    ScriptAction action;
};

void scriptRuns(benchmark::State &state) {
    Game game;
    for (auto _ : state)
        for (ActorSerial a = 1; a <= kActors; ++a) game.runner.run(game.action, a, kNoActor);
    benchmark::DoNotOptimize(game.checksum());
}

void bareVm(benchmark::State &state) {
    Game game;
    const CodeBlock *body = game.bindings.engine().functionBody(game.action.functionName);
    for (auto _ : state)
        for (uint32_t record : game.access.records) {
            game.bindings.bindEventActor(record);
            game.bindings.engine().runCode(*body);
        }
    benchmark::DoNotOptimize(game.checksum());
}

BENCHMARK(scriptRuns);
BENCHMARK(bareVm);

// Both ways leave every actor in the same state after the same number of frames.
bool sameResults() {
    Game a, b;
    const CodeBlock *body = b.bindings.engine().functionBody(b.action.functionName);
    for (int frame = 0; frame < 150; ++frame)
        for (ActorSerial actor = 1; actor <= kActors; ++actor) {
            a.runner.run(a.action, actor, kNoActor);
            b.bindings.bindEventActor(b.access.records[actor - 1]);
            b.bindings.engine().runCode(*body);
        }
    return a.checksum() == b.checksum() && a.checksum() == kActors * 49.0;
}

}  // namespace
}  // namespace tessary

int main(int argc, char **argv) {
    if (!tessary::sameResults()) {
        std::fprintf(stderr, "script runs and the bare VM disagree\n");
        return 1;
    }
    return tessary::bench::runAndReportRatios(argc, argv, {{"script_run_overhead", "scriptRuns", "bareVm"}});
}
