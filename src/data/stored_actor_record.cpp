/*
 * Reads one stored actor record from a guarded stream in the order the file holds it: the two
 * names, then kind, size and optional canvas pixels, then animations, cursor, text, tiles and the
 * version-gated trailing fields. Each reader returns false at the first failure, and the callers
 * chain them with && so nothing after a failure is read. Fields that a format version lacks keep
 * the defaults of the record structs. Every count read from the file is passed to `countFits` with
 * a minimum size per item before any vector is resized to it.
 */
#include "data/stored_actor_record.h"

#include <cstring>

#include "data/decompress.h"
#include "data/stream.h"

namespace tessary {

namespace {

namespace af = actor_format;

// Every stored string takes at least its 16-bit length.
constexpr uint64_t kMinStringBytes = 2;
// key, animation index, frame, x, y
constexpr uint64_t kTileBytes = 4 + 2 + 1 + 4 + 4;

bool ok(const GuardedReadStream &in) { return !in.failed(); }

// Files older than kSequenceFlag have no sequence byte; the && skips the read, so their animations
// are always plain.
bool readAnimation(GuardedReadStream &in, uint32_t version, StoredAnimation &a) {
    SDL_RWops *rw = in.rw();
    a.isSequence = version >= af::kSequenceFlag && readU8(rw) != 0;
    // A sequence stores its image file before its name, which is the reverse of a plain animation.
    if (a.isSequence) {
        a.imageFile = readStoredString(rw);
        a.name = readStoredString(rw);
        uint16_t count = readU16(rw);
        // Each frame is one 16-bit index, so 2 bytes is the minimum per frame passed to
        // `countFits`.
        if (!ok(in) || !in.countFits(count, 2, "Sequence frame count larger than the file")) return false;
        a.frames.resize(count);
        for (uint16_t &frame : a.frames) frame = readU16(rw);
        a.frameRate = version >= af::kAnimationRates ? readU16(rw) : 0;
        return ok(in);
    }
    a.name = readStoredString(rw);
    a.imageFile = readStoredString(rw);
    a.framesAcross = readU16(rw);
    a.framesDown = readU16(rw);
    a.gridA = readU16(rw);
    a.gridB = readU16(rw);
    a.ignoredA = readU16(rw);
    a.ignoredB = readU16(rw);
    // Frame rates: versions from kAnimationRates read their stored rate, plain animations from
    // kSequenceFlag up to 7 get kOldPlainFrameRate, and older ones get 0. A sequence before
    // kAnimationRates also gets 0.
    if (version >= af::kAnimationRates)
        a.frameRate = readU16(rw);
    else
        a.frameRate = version >= af::kSequenceFlag ? af::kOldPlainFrameRate : 0;
    return ok(in);
}

bool readCursor(GuardedReadStream &in, StoredCursor &c) {
    SDL_RWops *rw = in.rw();
    c.image = readStoredString(rw);
    c.framesAcross = readU16(rw);
    c.framesDown = readU16(rw);
    c.hotX = readU16(rw);
    c.hotY = readU16(rw);
    c.set = readU8(rw);
    c.ignored = readU8(rw);
    return ok(in);
}

bool readText(GuardedReadStream &in, StoredText &t) {
    SDL_RWops *rw = in.rw();
    t.text = readStoredString(rw);
    t.fontName = readStoredString(rw);
    t.fontA = readU16(rw);
    t.fontB = readU16(rw);
    return ok(in);
}

}  // namespace

// Only kinds 1, 4 and 5; every other kind stores no width or height.
bool kindStoresSize(uint16_t kind) { return kind == 1 || kind == 4 || kind == 5; }

// The name test wins over the stored kind, so a record named "view" is never read as a canvas even
// with kind 1.
uint16_t StoredActorRecord::effectiveKind() const { return name == "view" ? 3 : kind; }

// Uses the stored `kind`, not `effectiveKind`, so a "view" record of kind 1 still reads a width
// and height.
bool StoredActorRecord::storesSize(uint32_t version) const {
    return version >= af::kKindAndSize && kindStoresSize(kind);
}

bool readStoredAnimations(GuardedReadStream &in, uint32_t version, std::vector<StoredAnimation> &out) {
    uint16_t count = readU16(in.rw());
    // An animation holds at least two stored strings, hence 2 * kMinStringBytes per animation.
    if (!ok(in) || !in.countFits(count, 2 * kMinStringBytes, "Animation count larger than the file")) return false;
    out.resize(count);
    for (StoredAnimation &animation : out)
        if (!readAnimation(in, version, animation)) return false;
    return true;
}

bool readStoredTileSet(GuardedReadStream &in, StoredTileSet &out) {
    SDL_RWops *rw = in.rw();
    out.name = readStoredString(rw);
    // Seven 32-bit settings are read in array order.
    for (uint32_t &setting : out.settings) setting = readU32(rw);
    uint32_t names = readU32(rw);
    if (!ok(in) || !in.countFits(names, kMinStringBytes, "Tile animation name count larger than the file"))
        return false;
    out.animationNames.resize(names);
    for (RtString &name : out.animationNames) name = readStoredString(rw);
    uint32_t tiles = readU32(rw);
    // Each tile takes the fixed kTileBytes (15) bytes, so that is both its minimum and its exact
    // size.
    if (!ok(in) || !in.countFits(tiles, kTileBytes, "Tile count larger than the file")) return false;
    out.tiles.resize(tiles);
    for (StoredTile &tile : out.tiles) {
        tile.key = readU32(rw);
        tile.animationIndex = readU16(rw);
        tile.frame = readU8(rw);
        tile.x = int32_t(readU32(rw));
        tile.y = int32_t(readU32(rw));
    }
    out.reserved = readU8(rw);
    return ok(in);
}

bool readStoredCanvasPixels(GuardedReadStream &in, StoredCanvasPixels &out) {
    SDL_RWops *rw = in.rw();
    out.flags = readU32(rw);
    out.width = readU32(rw);
    out.height = readU32(rw);
    uint32_t storedSize = readU32(rw);
    if (!ok(in)) return false;
    // Computed in 64 bits so a huge width times height cannot wrap: 65536 x 65536 x 4 is checked
    // as 16 GiB and rejected. A 4096 x 4096 canvas is exactly kMaxCanvasBytes and is accepted.
    uint64_t bytes = uint64_t(out.width) * out.height * 4;
    if (bytes > af::kMaxCanvasBytes) {
        in.fail("Canvas too large");
        return false;
    }
    if (!in.countFits(storedSize, 1, "Canvas pixels larger than the file")) return false;
    // The packed bytes are read even for an empty canvas, so the stream still moves past them.
    std::vector<uint8_t> packed(storedSize);
    if (storedSize > 0 && readBytes(rw, packed.data(), storedSize) != storedSize) return false;
    // The pixel vector is sized to width times height even when nothing is decompressed, so a
    // zero-area canvas ends with an empty vector.
    out.pixels.assign(size_t(out.width) * out.height, 0);
    if (bytes == 0) return true;
    std::vector<uint8_t> raw(bytes);
    if (!decompressBlock(packed.data(), storedSize, raw.data(), uint32_t(bytes), true)) {
        in.fail("Damaged canvas pixels");
        return false;
    }
    // Each pixel is four little-endian bytes at i * 4 of the decompressed buffer.
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint8_t *p = &raw[i * 4];
        out.pixels[i] = u32At(p);
    }
    return true;
}

bool readStoredActorNames(GuardedReadStream &in, StoredActorRecord &record) {
    record.name = readStoredString(in.rw());
    record.parentName = readStoredString(in.rw());
    return ok(in);
}

bool readStoredActorShape(GuardedReadStream &in, uint32_t version, StoredActorRecord &record) {
    SDL_RWops *rw = in.rw();
    // Before kKindAndSize no kind is stored and every record has kind 0.
    record.kind = version >= af::kKindAndSize ? readU16(rw) : 0;
    if (record.storesSize(version)) {
        record.width = readU32(rw);
        record.height = readU32(rw);
    }
    if (!ok(in)) return false;
    // The canvas pixels sit in the stream right after the size, before the animations.
    if (record.effectiveKind() == 1 && version >= af::kCanvasPixels) {
        record.canvas.emplace();
        return readStoredCanvasPixels(in, *record.canvas);
    }
    return true;
}

bool readStoredActorFields(GuardedReadStream &in, uint32_t version, StoredActorRecord &record) {
    SDL_RWops *rw = in.rw();
    if (!readStoredAnimations(in, version, record.animations)) return false;
    // The initial animation name is stored only when there is at least one animation.
    if (!record.animations.empty()) record.initialAnimation = readStoredString(rw);
    record.pathXDirection = readU8(rw);
    record.pathYDirection = readU8(rw);
    record.originX = int32_t(readU32(rw));
    record.originY = int32_t(readU32(rw));
    record.collisionEnabled = readU8(rw);
    record.animationForward = readU8(rw);
    record.createAtStartup = readU8(rw);
    if (!readCursor(in, record.cursor)) return false;
    record.pathXName = readStoredString(rw);
    record.pathYName = readStoredString(rw);
    // A flag byte says whether a text block follows; with 0 the optional stays empty.
    if (readU8(rw) != 0) {
        record.text.emplace();
        if (!readText(in, *record.text)) return false;
    }
    record.zDepth = readU32(rw);
    record.opacity = readU8(rw);
    if (readU8(rw) != 0) {
        record.tiles.emplace();
        if (!readStoredTileSet(in, *record.tiles)) return false;
    }
    if (version >= af::kTileMode) record.tileMode = readU8(rw);
    if (version >= af::kCloneIndex) record.cloneIndex = readU32(rw);
    if (version >= af::kSendersExpected) record.sendersExpected = readU32(rw);
    // Any nonzero stored byte becomes 1.
    if (version >= af::kEditorByte) record.editorByte = readU8(rw) != 0 ? 1 : 0;
    record.reserved = readU8(rw);
    return ok(in);
}

// The three readers must run in this order because that is the stream order; && stops at the first
// that fails.
bool readStoredActorRecord(GuardedReadStream &in, uint32_t version, StoredActorRecord &record) {
    return readStoredActorNames(in, record) && readStoredActorShape(in, version, record) &&
           readStoredActorFields(in, version, record);
}

}  // namespace tessary
