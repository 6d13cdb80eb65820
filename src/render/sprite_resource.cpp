/*
 * Reads sprite resources from archive streams and keeps their actions indexed by name and by id.
 * readSpriteResource reads the name and id, then readBody reads each action and its frames through
 * readSpriteFrame. For a deferred frame read straight from the archive stream, readSpriteFrame
 * only records where the block lies and skips over it; other frames load their pixel block. A
 * truncated record fails the whole read, and the partly read sprite is dropped. A static
 * initializer registers the reader as the creator for sprite resources.
 */
#include "render/sprite_resource.h"

#include <algorithm>

#include "data/resource_factory.h"
#include "data/stream.h"

namespace tessary {

namespace {

// Little-endian reads that report a stream ending inside the value.
bool readU32Checked(SDL_RWops *stream, uint32_t &value) {
    uint8_t b[4];
    if (readBytes(stream, b, 4) != 4) return false;
    value = u32At(b);
    return true;
}

bool readI32Checked(SDL_RWops *stream, int32_t &value) {
    uint32_t u;
    if (!readU32Checked(stream, u)) return false;
    // The unsigned value is reinterpreted as two's complement, so 0xFFFFFFFF gives -1.
    value = int32_t(u);
    return true;
}

}  // namespace

bool readSpriteFrame(SDL_RWops *stream, SpriteFrame &frame, SDL_RWops *archiveStream) {
    int formatIndex = storedStringState().archiveFormatIndex;
    uint8_t flagBytes[2];
    // Archives of format index 0 or 1 store two flag bytes, and only the first is kept.
    size_t flagSize = formatIndex < 2 ? 2 : 1;
    if (readBytes(stream, flagBytes, flagSize) != flagSize) return false;
    frame.flags = flagBytes[0];
    int32_t *fields[] = {&frame.offsetX, &frame.offsetY, &frame.width, &frame.height, &frame.stepX, &frame.stepY};
    for (int32_t *field : fields)
        if (!readI32Checked(stream, *field)) return false;
    if (formatIndex < 2) return true;  // such archives carry no pixels: the frame is invisible

    // Empty and rejected blocks still succeed and leave the frame without pixels; only a truncated
    // record fails the read.
    if (!frame.deferred()) return frame.loadPixelBlock(stream) != BlockLoad::Truncated;

    if (stream != archiveStream || !archiveStream) {
        // The position of a frame inside an expanded entry means nothing in the archive stream:
        // read its pixels now and keep them, as for any other frame.
        frame.flags &= uint8_t(~SpriteFrame::kFlagDeferred);
        return frame.loadPixelBlock(stream) != BlockLoad::Truncated;
    }
    // The recorded position is that of the block header, so loadPixelBlock later reads size and
    // stored size again from there.
    int position = SDL_RWtell(stream);
    uint32_t size = 0, storedSize = 0;
    if (position < 0 || !readU32Checked(stream, size) || !readU32Checked(stream, storedSize)) return false;
    frame.archivePosition = uint32_t(position);
    frame.archiveStream = archiveStream;
    // Size 0 is an empty block with no stored bytes to step over; otherwise the stored bytes are
    // skipped, with the int cast guarded first.
    if (size != 0 && (storedSize > INT32_MAX || SDL_RWseek(stream, int(storedSize), RW_SEEK_CUR) < 0)) return false;
    return true;
}

bool SpriteResource::readBody(SDL_RWops *stream, SDL_RWops *archiveStream) {
    uint32_t actionCount = 0;
    if (!readU32Checked(stream, actionCount)) return false;
    // Counts are not trusted: each record must actually be there, so nothing is reserved ahead.
    for (uint32_t a = 0; a < actionCount; ++a) {
        auto action = std::make_unique<SpriteAction>();
        action->name = readName(stream);
        uint32_t frameCount = 0;
        // On failure, actions already added stay in place, but readSpriteResource then discards
        // the whole sprite.
        if (!readU32Checked(stream, action->id) || !readU32Checked(stream, frameCount)) return false;
        for (uint32_t f = 0; f < frameCount; ++f) {
            SpriteFrame frame;
            if (!readSpriteFrame(stream, frame, archiveStream)) return false;
            action->frames.push_back(std::move(frame));
        }
        addAction(std::move(action));
    }
    return true;
}

std::unique_ptr<SpriteResource> readSpriteResource(SDL_RWops *payload, SDL_RWops *archiveStream) {
    if (!payload) return nullptr;
    auto sprite = std::make_unique<SpriteResource>();
    // Only the file-name part of the read name is kept.
    sprite->name = readName(payload).fileName();
    if (!readU32Checked(payload, sprite->id)) return nullptr;
    if (!sprite->readBody(payload, archiveStream)) return nullptr;
    return sprite;
}

namespace {
std::unique_ptr<Resource> createSprite(const ResourcePayload &payload) {
    return readSpriteResource(payload.stream, payload.archiveStream);
}

// Programs that link the sprite code read sprites from archives without further set-up.
const bool kRegistered = (registerSpriteResourceCreator(), true);
}  // namespace

void registerSpriteResourceCreator() { setResourceCreator(ResourceKindSprite, createSprite); }

SpriteAction &SpriteResource::addAction(std::unique_ptr<SpriteAction> action) {
    // The pointer is taken before the move, because the list then owns the action and both indexes
    // point into it.
    SpriteAction *added = action.get();
    actions_.push_back(std::move(action));
    byName_.insert(added->name, added);
    byId_.insert(added->id, added);
    return *added;
}

void SpriteResource::removeAction(const RtString &actionName) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](auto &a) { return a->name == actionName; });
    if (it == actions_.end()) return;
    // Only the first action with that name is removed. It stays alive until reindex finishes,
    // since reindex compares against it and reads its name and id.
    std::unique_ptr<SpriteAction> removed = std::move(*it);
    actions_.erase(it);
    reindex(removed->name, removed->id, removed.get());
}

// Index entries that named the removed action move to the last remaining action with that key.
void SpriteResource::reindex(const RtString &actionName, uint32_t actionId, const SpriteAction *removed) {
    SpriteAction **named = byName_.find(actionName);
    // The name index is rebuilt only when it pointed at the removed action; entries for other
    // actions are left alone.
    if (named && *named == removed) {
        byName_.erase(actionName);
        for (auto &a : actions_)
            if (a->name == actionName) byName_.insert(actionName, a.get());
    }
    SpriteAction **numbered = byId_.find(actionId);
    if (numbered && *numbered == removed) {
        byId_.erase(actionId);
        for (auto &a : actions_)
            if (a->id == actionId) byId_.insert(actionId, a.get());
    }
}

SpriteAction *SpriteResource::findAction(const RtString &actionName) {
    SpriteAction **found = byName_.find(actionName);
    return found ? *found : nullptr;
}

SpriteAction *SpriteResource::findAction(const char *actionName) {
    SpriteAction **found = byName_.find(actionName);
    return found ? *found : nullptr;
}

SpriteAction *SpriteResource::findActionById(uint32_t actionId) {
    SpriteAction **found = byId_.find(actionId);
    return found ? *found : nullptr;
}

CollisionMap *SpriteResource::collisionMap(SpriteFrame *shownFrame) {
    // A null frame gives no map.
    return shownFrame ? shownFrame->collisionMap() : nullptr;
}

}  // namespace tessary
