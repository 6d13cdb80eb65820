#pragma once
// A drawing canvas as a resource: its pixels, the nodes showing it, and its cached collision map.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/resource.h"
#include "render/canvas_pixels.h"
#include "render/collision_map.h"

namespace tessary {

class CanvasNode;

class CanvasResource : public Resource {
public:
    // Takes the next id of the process-wide canvas counter.
    CanvasResource(RtString canvasName, int32_t width, int32_t height, bool alpha);
    // The same, with every pixel `fill`.
    CanvasResource(RtString canvasName, int32_t width, int32_t height, bool alpha, uint32_t fill);
    ~CanvasResource() override;

    uint32_t typeId() const override { return ResourceKindCanvas; }
    CanvasResource *asCanvas() override { return this; }
    // Solid where the alpha byte is not 0 with the alpha flag; every pixel without it.
    CollisionMap *collisionMap(SpriteFrame *shownFrame) override;

    // Every node showing the canvas is repainted; a per-pixel-alpha map is built again.
    void canvasChanged();
    // Ignored below 15 x 15; the nodes and the map follow the new size.
    void resize(int32_t width, int32_t height);

    CanvasPixels &pixels() { return pixels_; }
    const CanvasPixels &pixels() const { return pixels_; }
    const std::vector<CanvasNode *> &nodes() const { return nodes_; }
    bool hasCollisionMap() const { return map_ != nullptr; }

private:
    friend class CanvasNode;
    void addNode(CanvasNode *node);
    void removeNode(CanvasNode *node);

    CanvasPixels pixels_;
    std::vector<CanvasNode *> nodes_;
    std::unique_ptr<CollisionMap> map_;
};

}  // namespace tessary

namespace tessary {

// A canvas as the actor layer makes it (every canvas of a game before version 22): with the
// alpha flag and filled with CanvasPixels::kFresh, so that what was never drawn shows nothing
// while the whole canvas is still hit by the mouse and collides.
std::unique_ptr<CanvasResource> makeActorCanvas(const RtString &name, int32_t width, int32_t height);

}  // namespace tessary
