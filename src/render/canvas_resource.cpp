/*
 * Ties a canvas's pixels to the nodes that show it and to a lazily built collision map. Nodes
 * register themselves through the friend-only addNode and removeNode. After drawing, callers use
 * canvasChanged to invalidate every node. resize also drops the map so that it is rebuilt at the
 * new size.
 */
#include "render/canvas_resource.h"

#include <algorithm>

#include "render/canvas_node.h"

namespace tessary {

namespace {

constexpr int32_t kMinSide = 15;
// Shared by every CanvasResource in the process, with a plain, non-atomic increment.
uint32_t nextCanvasId = 1;

}  // namespace

CanvasResource::CanvasResource(RtString canvasName, int32_t width, int32_t height, bool alpha)
    : Resource(std::move(canvasName), nextCanvasId++), pixels_(width, height, alpha) {}

CanvasResource::CanvasResource(RtString canvasName, int32_t width, int32_t height, bool alpha, uint32_t fill)
    : Resource(std::move(canvasName), nextCanvasId++), pixels_(width, height, alpha, fill) {}

// Nodes normally go first; any left over must not point at a freed canvas.
CanvasResource::~CanvasResource() {
    for (CanvasNode *node : nodes_) node->detachCanvas();
}

void CanvasResource::addNode(CanvasNode *node) { nodes_.push_back(node); }

void CanvasResource::removeNode(CanvasNode *node) { std::erase(nodes_, node); }

CollisionMap *CanvasResource::collisionMap(SpriteFrame *) {
    if (!map_) {
        // Built on first request and kept until canvasChanged or resize drops it.
        map_ = pixels_.alpha()
                   ? CollisionMap::fromPixels(pixels_.data(), pixels_.width(), pixels_.height(), pixels_.width())
                   : CollisionMap::filled(pixels_.width(), pixels_.height());
    }
    return map_.get();
}

void CanvasResource::canvasChanged() {
    for (CanvasNode *node : nodes_) node->invalidate();
    // Without the alpha flag the map is solid everywhere whatever is drawn, so only a size change
    // can make it stale.
    if (pixels_.alpha()) map_.reset();
}

void CanvasResource::resize(int32_t width, int32_t height) {
    // Either side below 15 leaves the canvas unchanged, however large the other side is.
    if (width < kMinSide || height < kMinSide) return;
    pixels_.resize(width, height);
    map_.reset();
    for (CanvasNode *node : nodes_) node->invalidate();
}

}  // namespace tessary

namespace tessary {

std::unique_ptr<CanvasResource> makeActorCanvas(const RtString &name, int32_t width, int32_t height) {
    return std::make_unique<CanvasResource>(name, width, height, true, CanvasPixels::kFresh);
}

}  // namespace tessary
