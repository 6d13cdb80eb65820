#pragma once
// The script-visible variables of an actor: the fixed members of the script type `Actor`, laid out
// exactly as scripts see them (their `long` is 32 bits), followed by the game's own actor variables.

#include <cstddef>
#include <cstdint>

namespace tessary {

constexpr int kMaxScriptText = 256;
constexpr int kActorNameSize = 33;
constexpr int kCloneNameSize = 42;

struct ScriptActorRecord {
    double x;
    double y;
    double xprevious;
    double yprevious;
    double xscreen;
    double yscreen;
    double r;
    double g;
    double b;
    double transp;
    double pathxpos;
    double pathypos;
    double animpos;
    int32_t animindex;
    int32_t nframes;
    double angle;
    double xvelocity;
    double yvelocity;
    double diretional_velocity;
    int32_t width;
    int32_t height;
    double textNumber;
    char text[kMaxScriptText];
    char name[kActorNameSize];
    char clonename[kCloneNameSize];
    int32_t cloneindex;
};

static_assert(sizeof(ScriptActorRecord) == 496, "scripts see a 496-byte Actor");
static_assert(offsetof(ScriptActorRecord, cloneindex) == 492, "scripts find cloneindex at 492");
static_assert(offsetof(ScriptActorRecord, text) == 160 && offsetof(ScriptActorRecord, name) == 416);

// Copies `text` into a fixed char field, cut to fit and always terminated.
void copyToField(char *field, size_t fieldSize, const char *text);

// One record block: the host's view of it and the address scripts know it by (0 when the block
// does not live in script memory).
struct ActorRecordBlock {
    ScriptActorRecord *record = nullptr;
    uint32_t scriptAddress = 0;
};

// Where actor records live. The script bridge places them in script memory, where scripts can
// address them and they never move; without it they come from the host heap.
class ActorRecordMemory {
public:
    virtual ~ActorRecordMemory() = default;
    // Bytes of one record: the fixed part and the game's declared actor variables.
    virtual uint32_t recordSize() const = 0;
    // A zero-filled block of recordSize() bytes; a null record when memory is exhausted.
    virtual ActorRecordBlock allocate() = 0;
    virtual void release(const ActorRecordBlock &block) = 0;
};

class HeapActorRecordMemory final : public ActorRecordMemory {
public:
    uint32_t recordSize() const override { return sizeof(ScriptActorRecord); }
    ActorRecordBlock allocate() override;
    void release(const ActorRecordBlock &block) override;
};

}  // namespace tessary
