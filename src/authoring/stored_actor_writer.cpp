/*
 * Writes actor records, leaving out each field whose actor_format version threshold is above the
 * target version. RecordWriter binds an output stream and a stored-string state, so each field
 * takes one call. writeStoredActorRecord writes the fields in a fixed order into a memory stream
 * and hands the canvas pixels, animations and tile set to the writers here. Compressing the canvas
 * pixels is the only step that can fail, and then the whole record comes back empty.
 */
#include "authoring/stored_actor_writer.h"

#include "authoring/packed_block_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/decompress.h"
#include "data/game_file_format.h"

namespace tessary {

namespace {

namespace af = actor_format;

class RecordWriter {
public:
    RecordWriter(SDL_RWops *out, const StoredStringState &state) : out_(out), state_(state) {}
    void u8(uint8_t v) { writeU8(out_, v); }
    void u16(uint16_t v) { writeU16(out_, v); }
    void u32(uint32_t v) { writeU32(out_, v); }
    void text(const RtString &s) { writeStoredStringFor(out_, s, state_); }

private:
    SDL_RWops *out_;
    // The state is held by reference, so it must outlive the writer.
    const StoredStringState &state_;
};

void writeAnimation(RecordWriter &w, const StoredAnimation &a, uint32_t version) {
    // An animation flagged as a sequence is still written in the grid layout for versions that
    // predate the sequence flag.
    bool sequence = a.isSequence && version >= af::kSequenceFlag;
    if (version >= af::kSequenceFlag) w.u8(sequence ? 1 : 0);
    if (sequence) {
        // The sequence layout puts the image file before the name; the grid layout below puts it
        // after.
        w.text(a.imageFile);
        w.text(a.name);
        w.u16(uint16_t(a.frames.size()));
        for (uint16_t frame : a.frames) w.u16(frame);
        if (version >= af::kAnimationRates) w.u16(a.frameRate);
        return;
    }
    w.text(a.name);
    w.text(a.imageFile);
    // Six 16-bit values in this fixed order.
    for (uint16_t v : {a.framesAcross, a.framesDown, a.gridA, a.gridB, a.ignoredA, a.ignoredB}) w.u16(v);
    if (version >= af::kAnimationRates) w.u16(a.frameRate);
}

}  // namespace

// Computes the same fields that gameStoredStringState computes in the stored-string writer.
StoredStringState gameFileStringState(uint32_t version, int archiveFormatIndex) {
    StoredStringState state;
    state.gameFormatVersion = int(version);
    state.lengthPrefixed = version >= game_format::kLengthPrefixedNames;
    state.scrambled = version >= game_format::kScrambledNames;
    state.archiveFormatIndex = archiveFormatIndex;
    return state;
}

void writeStoredAnimations(SDL_RWops *out, const std::vector<StoredAnimation> &animations, uint32_t version,
                           const StoredStringState &state) {
    RecordWriter w(out, state);
    w.u16(uint16_t(animations.size()));
    for (const StoredAnimation &a : animations) writeAnimation(w, a, version);
}

void writeStoredTileSet(SDL_RWops *out, const StoredTileSet &tiles, const StoredStringState &state) {
    RecordWriter w(out, state);
    w.text(tiles.name);
    // One 32-bit word per setting, with no count in front.
    for (uint32_t setting : tiles.settings) w.u32(setting);
    w.u32(uint32_t(tiles.animationNames.size()));
    for (const RtString &name : tiles.animationNames) w.text(name);
    w.u32(uint32_t(tiles.tiles.size()));
    for (const StoredTile &tile : tiles.tiles) {
        w.u32(tile.key);
        w.u16(tile.animationIndex);
        // The tile's frame takes one byte; x and y are written as 32-bit two's complement.
        w.u8(tile.frame);
        w.u32(uint32_t(tile.x));
        w.u32(uint32_t(tile.y));
    }
    w.u8(tiles.reserved);
}

bool writeStoredCanvasPixels(SDL_RWops *out, const StoredCanvasPixels &canvas, uint32_t version) {
    std::vector<uint8_t> raw;
    raw.reserve(canvas.pixels.size() * 4);
    // Each pixel becomes four bytes, least significant first: 0xAABBCCDD gives DD CC BB AA.
    for (uint32_t p : canvas.pixels)
        for (int shift = 0; shift < 32; shift += 8) raw.push_back(uint8_t(p >> shift));
    std::vector<uint8_t> packed;
    // An empty canvas skips compression and stores a size of 0 with no data. Otherwise the block
    // method is chosen from the version.
    if (!raw.empty() && !compressBlock(decompressMethodForVersion(int(version)), raw, packed)) return false;
    writeU32(out, canvas.flags);
    writeU32(out, canvas.width);
    writeU32(out, canvas.height);
    writeU32(out, uint32_t(packed.size()));
    if (!packed.empty()) SDL_RWwrite(out, packed.data(), 1, int(packed.size()));
    return true;
}

std::vector<uint8_t> writeStoredActorRecord(const StoredActorRecord &r, uint32_t version,
                                            const StoredStringState &state) {
    MemoryWriteStream stream;
    RecordWriter w(stream.rw(), state);
    w.text(r.name);
    w.text(r.parentName);
    if (version >= af::kKindAndSize) w.u16(r.kind);
    // The record decides from the version whether width and height are present.
    if (r.storesSize(version)) {
        w.u32(r.width);
        w.u32(r.height);
    }
    // For kind 1, a record without a canvas still writes a default-constructed one, so the field
    // layout stays the same.
    if (r.effectiveKind() == 1 && version >= af::kCanvasPixels) {
        StoredCanvasPixels blank;
        if (!writeStoredCanvasPixels(stream.rw(), r.canvas ? *r.canvas : blank, version)) return {};
    }
    writeStoredAnimations(stream.rw(), r.animations, version, state);
    // The initial animation name is written only when there is at least one animation.
    if (!r.animations.empty()) w.text(r.initialAnimation);
    w.u8(r.pathXDirection);
    w.u8(r.pathYDirection);
    w.u32(uint32_t(r.originX));
    w.u32(uint32_t(r.originY));
    w.u8(r.collisionEnabled);
    w.u8(r.animationForward);
    w.u8(r.createAtStartup);
    w.text(r.cursor.image);
    for (uint16_t v : {r.cursor.framesAcross, r.cursor.framesDown, r.cursor.hotX, r.cursor.hotY}) w.u16(v);
    w.u8(r.cursor.set);
    w.u8(r.cursor.ignored);
    w.text(r.pathXName);
    w.text(r.pathYName);
    // A one-byte presence flag comes before the optional text block; the tile set below follows
    // the same pattern.
    w.u8(r.text ? 1 : 0);
    if (r.text) {
        w.text(r.text->text);
        w.text(r.text->fontName);
        w.u16(r.text->fontA);
        w.u16(r.text->fontB);
    }
    w.u32(r.zDepth);
    w.u8(r.opacity);
    w.u8(r.tiles ? 1 : 0);
    if (r.tiles) writeStoredTileSet(stream.rw(), *r.tiles, state);
    // The four trailing fields each appear only from their own version, always in this order.
    if (version >= af::kTileMode) w.u8(r.tileMode);
    if (version >= af::kCloneIndex) w.u32(r.cloneIndex);
    if (version >= af::kSendersExpected) w.u32(r.sendersExpected);
    if (version >= af::kEditorByte) w.u8(r.editorByte);
    w.u8(r.reserved);
    return stream.take();
}

}  // namespace tessary
