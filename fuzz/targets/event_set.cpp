// One event set record of any format version (the first input byte, 1 + byte mod 29), read as the
// game loader reads it. A set that reads must write back to bytes that read as the same set; then
// every action is indexed by its event and shown as the tools show it.

#include "fuzz_support.h"

#include <cstdlib>

#include "actors/action_record_reader.h"
#include "actors/event_display.h"
#include "actors/event_set.h"
#include "authoring/event_set_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/guarded_read_stream.h"

namespace tessary::fuzz {
namespace {

// The writer keeps one unit of a stored string free for a terminator, so a name read at the
// largest stored length comes back one unit shorter.
bool sameSet(const StoredEventSet &a, const StoredEventSet &b) {
    if (a.name.length() < 0xFFFF && a.name != b.name) return false;
    if (a.skipWhenOutOfView != b.skipWhenOutOfView || a.recordSize != b.recordSize) return false;
    if (a.actions.size() != b.actions.size()) return false;
    for (size_t i = 0; i < a.actions.size(); ++i)
        if (a.actions[i].bytes != b.actions[i].bytes) return false;
    return true;
}

void expectSameWhenWrittenBack(const StoredEventSet &set, uint32_t version, const StoredStringState &names) {
    EventSetDescription description{set.name, set.skipWhenOutOfView, set.actions, set.recordSize,
                                    names.archiveFormatIndex};
    std::vector<uint8_t> bytes;
    // A block method may be unable to pack some records; that is the writer's refusal, not a fault.
    if (!writeEventSetRecord(description, version, bytes)) return;
    storedStringState() = names;
    InputStream again(bytes.data(), bytes.size());
    GuardedReadStream in(again.get());
    StoredEventSet back;
    if (!readStoredEventSet(in, version, back) || in.remaining() != 0) std::abort();
    if (!sameSet(set, back)) std::abort();
}

}  // namespace
}  // namespace tessary::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    if (size < 1) return 0;
    resetReaderState();
    uint32_t version = 1 + data[0] % 29;
    const StoredStringState names = gameStoredStringState(version);
    storedStringState() = names;
    InputStream input(data + 1, size - 1);
    if (!input.ok()) return 0;

    GuardedReadStream in(input.get());
    StoredEventSet stored;
    if (readStoredEventSet(in, version, stored)) expectSameWhenWrittenBack(stored, version, names);

    storedStringState() = names;
    SDL_RWseek(input.get(), 0, RW_SEEK_SET);
    GuardedReadStream again(input.get());
    std::unique_ptr<ActorEventSet> set = readEventSet(again, version);
    if (set) {
        set->moveUnknownAnimationFinishToAny([](const RtString &name) { return name.length() % 2 == 0; });
        for (const auto &action : set->actions()) {
            (void)eventDisplay(*action);
            (void)set->actionsFor(action->eventKind(), action->text(action_field::eventName));
        }
        (void)set->collisionNames();
    }
    resetReaderState();
    return 0;
}
