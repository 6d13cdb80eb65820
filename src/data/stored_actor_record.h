#pragma once
// An actor as the game file stores it, field by field, with the format versions at which fields
// appear. The reader fills the record; the actor model turns it into an actor, and the writers and
// tools use the same record.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/guarded_read_stream.h"
#include "data/rt_string.h"

namespace tessary {

namespace actor_format {
constexpr uint32_t kSequenceFlag = 3;  // a byte per animation says whether it is a sequence
constexpr uint32_t kTileMode = 6;
constexpr uint32_t kCloneIndex = 7;
constexpr uint32_t kAnimationRates = 8;  // stored frame rates; older plain animations play at 30
constexpr uint32_t kLastOldDepth = 8;    // a depth of 5000 up to here means "next depth"
constexpr uint32_t kSendersExpected = 10;
constexpr uint32_t kKindAndSize = 14;
constexpr uint32_t kCanvasPixels = 22;
constexpr uint32_t kEditorByte = 23;
constexpr uint16_t kOldDefaultDepth = 5000;
constexpr uint16_t kOldPlainFrameRate = 30;
// A canvas larger than this many bytes of pixels is damaged data, not a picture.
constexpr uint64_t kMaxCanvasBytes = 64ull << 20;
}  // namespace actor_format

// One plain animation or sequence. A sequence names its source animation in `imageFile`.
struct StoredAnimation {
    bool isSequence = false;
    RtString name;
    RtString imageFile;
    uint16_t framesAcross = 1;
    uint16_t framesDown = 1;
    uint16_t gridA = 0;
    uint16_t gridB = 0;
    uint16_t ignoredA = 0;
    uint16_t ignoredB = 0;
    std::vector<uint16_t> frames;
    uint16_t frameRate = 0;
};

struct StoredTile {
    uint32_t key = 0;
    uint16_t animationIndex = 0;
    uint8_t frame = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct StoredTileSet {
    RtString name;
    uint32_t settings[7] = {};
    std::vector<RtString> animationNames;
    std::vector<StoredTile> tiles;
    uint8_t reserved = 0;
};

// A canvas's pixels as 0xAARRGGBB values, row by row.
struct StoredCanvasPixels {
    uint32_t flags = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};

struct StoredText {
    RtString text;
    RtString fontName;
    uint16_t fontA = 0;
    uint16_t fontB = 0;
};

struct StoredCursor {
    RtString image;
    uint16_t framesAcross = 0;
    uint16_t framesDown = 0;
    uint16_t hotX = 0;
    uint16_t hotY = 0;
    uint8_t set = 0;
    uint8_t ignored = 0;
};

struct StoredActorRecord {
    RtString name;
    RtString parentName{"Axis"};
    uint16_t kind = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::optional<StoredCanvasPixels> canvas;
    std::vector<StoredAnimation> animations;
    RtString initialAnimation;
    uint8_t pathXDirection = 4;
    uint8_t pathYDirection = 4;
    int32_t originX = 0;
    int32_t originY = 0;
    uint8_t collisionEnabled = 1;
    uint8_t animationForward = 1;
    uint8_t createAtStartup = 1;
    StoredCursor cursor;
    RtString pathXName;
    RtString pathYName;
    std::optional<StoredText> text;
    uint32_t zDepth = 0;
    uint8_t opacity = 255;
    std::optional<StoredTileSet> tiles;
    uint8_t tileMode = 0;
    uint32_t cloneIndex = 0;
    uint32_t sendersExpected = 0;
    uint8_t editorByte = 0;
    uint8_t reserved = 0;

    // The kind the actor is built with: a record named "view" is always the view.
    uint16_t effectiveKind() const;
    bool storesSize(uint32_t version) const;
};

// Kinds whose width and height are stored.
bool kindStoresSize(uint16_t kind);

// The name and parent name at the start of a record.
[[nodiscard]] bool readStoredActorNames(GuardedReadStream &in, StoredActorRecord &record);
// The kind and size, and a canvas's pixels, which the stream holds before the animations.
[[nodiscard]] bool readStoredActorShape(GuardedReadStream &in, uint32_t version, StoredActorRecord &record);
// Everything from the animation count to the reserved last byte.
[[nodiscard]] bool readStoredActorFields(GuardedReadStream &in, uint32_t version, StoredActorRecord &record);
// The whole record; on failure `in` says why.
[[nodiscard]] bool readStoredActorRecord(GuardedReadStream &in, uint32_t version, StoredActorRecord &record);

[[nodiscard]] bool readStoredAnimations(GuardedReadStream &in, uint32_t version, std::vector<StoredAnimation> &out);
[[nodiscard]] bool readStoredTileSet(GuardedReadStream &in, StoredTileSet &out);
[[nodiscard]] bool readStoredCanvasPixels(GuardedReadStream &in, StoredCanvasPixels &out);

}  // namespace tessary
