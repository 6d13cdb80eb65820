#pragma once
// The node that shows one frame of one action of a sprite resource: choosing the action and
// frame, stepping the animation at the action's frame rate, tiling across the window, drawing,
// and per-pixel point hit tests.

#include <cstdint>
#include <memory>

#include "render/image_node.h"

namespace tessary {

class SpriteAction;
class SpriteFrame;
class SpriteResource;

enum TileMode : int32_t { TileNone = 0, TileHorizontal = 1, TileVertical = 2, TileBoth = 3 };

class SpriteNode : public ImageNode {
public:
    // Shows the resource's first action (none when it has no actions), frame 0.
    SpriteNode(SpriteResource *resource, Actor *owner);

    SpriteNode *asSprite() override { return this; }
    bool hitTest(int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> *hits) override;
    std::unique_ptr<TreeNode> clone() const override;
    void recompute() override;
    void draw(const PaintInfo &paint, const Rect &clip) override;
    Rect frameRect() const override;
    Resource *resource() const override;

    // Clamped into the action's frames; invalidates when it changes.
    void setFrame(int32_t index);
    void setAction(const RtString &name);
    void setAction(const char *name);
    void setActionById(uint32_t id);
    // Advances the animation by one game frame at the game's frame rate (frames per second).
    // True when the step reached the end: the last frame going forward, frame 0 going backward.
    bool step(bool forward, double gameFrameRate);
    void setTileMode(int32_t mode);

    SpriteResource *spriteResource() const { return resource_; }
    SpriteAction *action() const { return action_; }
    int32_t frameIndex() const { return frame_; }
    int32_t tileMode() const { return tileMode_; }
    double stepClock() const { return stepClock_; }
    // The frame shown, or null when the action has none.
    SpriteFrame *currentFrame() const;

private:
    void switchAction(SpriteAction *action);
    int32_t frameCount() const;
    bool advanceClock(double gameFrameRate);

    SpriteResource *resource_;
    SpriteAction *action_ = nullptr;
    int32_t frame_ = 0;
    int32_t tileMode_ = TileNone;
    double stepClock_ = 0;
};

// Whether the frame has a drawn pixel at (x, y) relative to its hot spot. A pixel of a 4-byte
// segment counts only when its alpha is not 0.
bool framePointTest(SpriteFrame &frame, int32_t x, int32_t y);

}  // namespace tessary
