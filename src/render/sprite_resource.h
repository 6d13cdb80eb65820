#pragma once
// Sprite resources: named actions, each an ordered list of frames, read from archive entries.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/keyed_table.h"
#include "data/resource.h"
#include "data/rt_string.h"
#include "render/sprite_frame.h"

namespace tessary {

class SpriteAction {
public:
    SpriteAction() = default;
    SpriteAction(RtString actionName, uint32_t actionId) : name(std::move(actionName)), id(actionId) {}

    int32_t frameCount() const { return int32_t(frames.size()); }
    // Unchecked: callers keep 0 <= index < frameCount().
    SpriteFrame &frame(int32_t index) { return frames[size_t(index)]; }
    const SpriteFrame &frame(int32_t index) const { return frames[size_t(index)]; }
    // Checked: null outside the action.
    SpriteFrame *frameAt(int32_t index) {
        return index >= 0 && index < frameCount() ? &frames[size_t(index)] : nullptr;
    }

    RtString name;
    uint32_t id = 0;
    std::vector<SpriteFrame> frames;
    // Frames per second when stepped; 0 = not set yet (30 on first use); -n means n / 10000.
    int16_t frameRate = 0;
    // Kept for the actor layer's animation definitions; the renderer does not read them.
    RtString animationText;
    int16_t animationValues[6] = {};
};

class SpriteResource : public Resource {
public:
    SpriteResource() = default;
    explicit SpriteResource(RtString resourceName, uint32_t resourceId = 0)
        : Resource(std::move(resourceName), resourceId) {}

    uint32_t typeId() const override { return ResourceKindSprite; }
    SpriteResource *asSprite() override { return this; }
    CollisionMap *collisionMap(SpriteFrame *shownFrame) override;

    // Appends and indexes by name and id; a later action of the same name or id takes the index entry.
    SpriteAction &addAction(std::unique_ptr<SpriteAction> action);
    // Removes and destroys the first action of that name; nothing when there is none.
    void removeAction(const RtString &actionName);
    SpriteAction *findAction(const RtString &actionName);
    SpriteAction *findAction(const char *actionName);
    SpriteAction *findActionById(uint32_t actionId);

    const std::vector<std::unique_ptr<SpriteAction>> &actions() const { return actions_; }

    // Reads the body after name and id (actions and frames). `archiveStream` is the archive's own
    // open stream, which deferred frames read from later. False on a truncated or corrupt body.
    bool readBody(SDL_RWops *stream, SDL_RWops *archiveStream);

private:
    void reindex(const RtString &actionName, uint32_t actionId, const SpriteAction *removed);

    std::vector<std::unique_ptr<SpriteAction>> actions_;
    KeyedTable<RtString, SpriteAction *> byName_;
    KeyedTable<uint32_t, SpriteAction *> byId_;
};

// Reads one frame record at the stream's position under the current archive format index.
bool readSpriteFrame(SDL_RWops *stream, SpriteFrame &frame, SDL_RWops *archiveStream);

// The archive's factory for sprites: name, id and body from an entry payload. Null when the
// payload is truncated or corrupt.
std::unique_ptr<SpriteResource> readSpriteResource(SDL_RWops *payload, SDL_RWops *archiveStream);

// Installs the sprite reader as the archive's creator for sprite entries. Done once at start-up
// by any program that links the sprite code; the rendering engine may call it again harmlessly.
void registerSpriteResourceCreator();

}  // namespace tessary
