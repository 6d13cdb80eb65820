// One stored actor record of any format version (the first input byte, 1 to 29), read into the
// record and built into an actor by the actor model, as the runtime reads records on demand. A
// record that reads must write back to bytes that read as the same record.

#include "fuzz_support.h"

#include <cstdlib>
#include <memory>

#include "actors/actor_model.h"
#include "authoring/stored_actor_writer.h"
#include "data/guarded_read_stream.h"
#include "data/stored_actor_record.h"
#include "shell/game_runtime.h"

namespace {

using namespace tessary;

void expectSameRecord(const StoredActorRecord &record, uint32_t version, const StoredStringState &names) {
    std::vector<uint8_t> bytes = writeStoredActorRecord(record, version, names);
    if (bytes.empty()) return;
    RWopsPtr again(SDL_RWFromConstMem(bytes.data(), int(bytes.size())));
    GuardedReadStream in(again.get());
    StoredActorRecord back;
    if (!readStoredActorRecord(in, version, back) || in.remaining() != 0) std::abort();
    if (writeStoredActorRecord(back, version, names) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary::fuzz;
    startDummySdl();
    if (size < 1) return 0;
    static ActorModel *model = nullptr;
    static GameRuntime *runtime = [] {
        RuntimeSystems systems;
        auto actors = std::make_unique<ActorModel>();
        model = actors.get();
        systems.actors = std::move(actors);
        return new GameRuntime(std::move(systems));
    }();
    resetReaderState();
    uint32_t version = 1 + data[0] % 29;
    StoredStringState names = gameFileStringState(version, data[0] >= 128 ? 5 : 0);
    storedStringState() = names;
    InputStream input(data + 1, size - 1);
    if (!input.ok()) return 0;

    GuardedReadStream in(input.get());
    StoredActorRecord record;
    if (readStoredActorRecord(in, version, record)) expectSameRecord(record, version, names);

    storedStringState() = names;
    SDL_RWseek(input.get(), 0, RW_SEEK_SET);
    GuardedReadStream again(input.get());
    (void)model->readStoredActor(again, version);
    runtime->unloadGame();
    return 0;
}
