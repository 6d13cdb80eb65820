#pragma once
// A tree node with a picture: it can be drawn, remembers whether it was on screen so that its
// area is repainted when it goes away, and can be marked to collide by its whole rectangle.

#include <cstdint>

#include "render/rect.h"
#include "render/tree_node.h"

namespace tessary {

class PaintInfo;
class Resource;

class ImageNode : public TreeNode {
public:
    ImageNode *asImage() override { return this; }

    // Draws the node's picture clipped to `clip`; the base has none.
    virtual void draw(const PaintInfo &paint, const Rect &clip);
    // The rectangle of the picture currently shown (sprites); empty for others.
    virtual Rect frameRect() const { return Rect::emptyRect(); }
    virtual Resource *resource() const { return nullptr; }
    // Only canvases change size.
    virtual void resize(int32_t width, int32_t height);
    virtual void setPositionAndSize(int32_t x, int32_t y, int32_t width, int32_t height);

    // Records the node's current area when it is or was drawn-visible.
    void flush() override;
    // Every kind computes its own bounds after the tree node's part, which this gives.
    void recompute() override = 0;
    void removedFromTree() override;

    bool collideByBox() const { return collideByBox_; }
    void setCollideByBox(bool on) { collideByBox_ = on; }
    bool onScreen() const { return onScreen_; }

private:
    bool collideByBox_ = false;
    bool onScreen_ = true;
};

}  // namespace tessary
