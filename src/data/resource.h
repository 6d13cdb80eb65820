#pragma once
// The base of every resource kind: name, id, a use count, and checked casts to each kind.

#include <cstdint>

#include "data/rt_string.h"

namespace tessary {

class SpriteResource;
class CanvasResource;
class FontResource;
class TextData;
class BinaryData;
class CollisionMap;
class SpriteFrame;

// Kind numbers as stored in the archive and reported by each resource.
enum ResourceKind : uint32_t {
    ResourceKindNone = 1,
    ResourceKindSprite = 2,
    ResourceKindCanvas = 4,
    ResourceKindFont = 5,
    ResourceKindTextData = 7,
    ResourceKindBinaryData = 8,
};

// "Sprite", "Canvas", "Font", "TextData", "BinaryData"; the empty string for any other kind.
const RtString &resourceTypeName(uint32_t kind);

class Resource {
public:
    Resource() = default;
    Resource(RtString resourceName, uint32_t resourceId) : name(std::move(resourceName)), id(resourceId) {}
    virtual ~Resource() = default;
    Resource(const Resource &) = delete;
    Resource &operator=(const Resource &) = delete;

    virtual uint32_t typeId() const = 0;
    const RtString &typeName() const { return resourceTypeName(typeId()); }

    // Each answers the object itself for its own kind and null otherwise (a font is also a sprite).
    virtual SpriteResource *asSprite() { return nullptr; }
    virtual CanvasResource *asCanvas() { return nullptr; }
    virtual FontResource *asFont() { return nullptr; }
    virtual TextData *asTextData() { return nullptr; }
    virtual BinaryData *asBinaryData() { return nullptr; }

    // The collision mask of what a node shows: for sprites the map of `shownFrame`, for canvases
    // their own map (the frame is ignored); null for kinds without pixels.
    virtual CollisionMap *collisionMap(SpriteFrame *shownFrame) {
        (void)shownFrame;
        return nullptr;
    }

    int32_t useCount = 0;
    RtString name;
    uint32_t id = 0;
};

}  // namespace tessary
