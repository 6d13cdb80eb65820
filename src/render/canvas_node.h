#pragma once
// The node that shows a canvas: its rows drawn with the node's colour (with per-pixel alpha when
// the canvas has the alpha flag), point hit tests, and resizing.

#include <cstdint>
#include <memory>

#include "render/image_node.h"

namespace tessary {

class CanvasResource;

class CanvasNode : public ImageNode {
public:
    CanvasNode(CanvasResource *canvas, Actor *owner);
    ~CanvasNode() override;

    CanvasNode *asCanvas() override { return this; }
    bool hitTest(int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> *hits) override;
    std::unique_ptr<TreeNode> clone() const override;
    void recompute() override;
    void draw(const PaintInfo &paint, const Rect &clip) override;
    Resource *resource() const override;
    void resize(int32_t width, int32_t height) override;
    void setPositionAndSize(int32_t x, int32_t y, int32_t width, int32_t height) override;

    CanvasResource *canvas() const { return canvas_; }
    // The canvas is going away before the node.
    void detachCanvas() { canvas_ = nullptr; }

private:
    CanvasResource *canvas_;
};

}  // namespace tessary
