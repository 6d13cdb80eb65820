/*
 * Draws, animates and hit-tests one frame of one action of a sprite resource inside the image
 * tree. The node holds the resource, the chosen action and a frame index. recompute takes its
 * bounds from the current frame at the node's screen position and widens them to the window on
 * tiled axes; draw then repeats the frame across the clip on those axes. step moves the node by
 * the current frame's step and changes frame only when advanceClock allows it, and every change of
 * frame, action or tile mode invalidates the node. Point tests fold tiled coordinates back into a
 * single frame and defer to framePointTest, which reads the pixel segments.
 */
#include "render/sprite_node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/image_tree.h"
#include "render/paint_info.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

// An action whose frame rate is 0 gets this rate the first time it is stepped, and the value is
// written into the shared action itself.
constexpr int32_t kDefaultFrameRate = 30;

// Clamps 64-bit sums of game-data coordinates into int32 range instead of letting them wrap.
int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The frame's rectangle with its hot spot at (x, y), saturated: offsets come from game data.
Rect frameRectAt(const SpriteFrame &frame, int64_t x, int64_t y) {
    int64_t x0 = x + frame.offsetX, y0 = y + frame.offsetY;
    return Rect{saturate(x0), saturate(y0), saturate(x0 + frame.width - 1), saturate(y0 + frame.height - 1)};
}

// First copy of a tiled row or column at or before the clip edge (C++ division truncates to zero).
int64_t firstTile(int64_t position, int64_t size, int64_t clipStart) {
    // Example: a tile at 10, 32 high, with the clip starting at 100, gives 10 + 32 * (3 - 1) = 74,
    // and the next copy at 106 covers row 100.
    return position % size + size * (clipStart / size - 1);
}

// A coordinate relative to the frame folded back into the frame's extent along a tiled axis.
int32_t wrapTiled(int32_t local, int32_t offset, int32_t size) {
    // Example: local -3, offset 0, size 32 gives t = -3, which is lifted by 32 to 29; local 40
    // gives 8.
    int64_t t = int64_t(local) - offset;
    // A negative t is raised by whole sizes first, so the % below works on a non-negative value.
    if (t < 0) t += (-t / size + 1) * size;
    return int32_t(t % size + offset);
}

}  // namespace

SpriteNode::SpriteNode(SpriteResource *resource, Actor *owner) : resource_(resource) {
    setOwner(owner);
    // frame_ keeps its initial 0.
    if (resource_ && !resource_->actions().empty()) action_ = resource_->actions().front().get();
}

int32_t SpriteNode::frameCount() const { return action_ ? action_->frameCount() : 0; }

SpriteFrame *SpriteNode::currentFrame() const { return action_ ? action_->frameAt(frame_) : nullptr; }

Resource *SpriteNode::resource() const { return resource_; }

Rect SpriteNode::frameRect() const {
    SpriteFrame *frame = currentFrame();
    return frame ? frameRectAt(*frame, screenX(), screenY()) : Rect::emptyRect();
}

void SpriteNode::recompute() {
    ImageNode::recompute();
    bounds_ = frameRect();
    // An empty frame, an untiled node or a node outside a tree keeps the plain frame rectangle.
    if (bounds_.empty() || tileMode_ == TileNone || !tree()) return;
    const Rect &window = tree()->windowRect();
    if (tileMode_ == TileHorizontal || tileMode_ == TileBoth) {
        bounds_.x0 = window.x0;
        bounds_.x1 = window.x1;
    }
    if (tileMode_ == TileVertical || tileMode_ == TileBoth) {
        bounds_.y0 = window.y0;
        bounds_.y1 = window.y1;
    }
}

void SpriteNode::draw(const PaintInfo &paint, const Rect &clip) {
    SpriteFrame *frame = currentFrame();
    // Only a visible() of exactly 1 draws.
    if (visible() != 1 || !frame) return;
    const int32_t x = screenX(), y = screenY();
    if (tileMode_ == TileNone) {
        drawFrame(paint, *frame, x, y, screenColor(), clip);
        return;
    }
    const int64_t w = frame->width, h = frame->height;
    if (w < 1 || h < 1) return;
    const bool across = tileMode_ == TileHorizontal || tileMode_ == TileBoth;
    const bool down = tileMode_ == TileVertical || tileMode_ == TileBoth;
    // On an untiled axis the loop runs once at the node's own coordinate, because the end is start
    // + 1 and the step is 1. Example: a tiled axis with h 32, y 10 and clip rows 100 to 199 draws
    // rows 74, 106, 138, 170 and 202, up to clip.y1 + h.
    const int64_t rowStart = down ? firstTile(y, h, clip.y0) : y;
    const int64_t rowEnd = down ? int64_t(clip.y1) + h : int64_t(y) + 1;
    const int64_t columnStart = across ? firstTile(x, w, clip.x0) : x;
    const int64_t columnEnd = across ? int64_t(clip.x1) + w : int64_t(x) + 1;
    for (int64_t ty = rowStart; ty < rowEnd; ty += down ? h : 1)
        for (int64_t tx = columnStart; tx < columnEnd; tx += across ? w : 1)
            drawFrame(paint, *frame, saturate(tx), saturate(ty), screenColor(), clip);
}

void SpriteNode::setFrame(int32_t index) {
    // The comparison happens before clamping, so an out-of-range index that clamps onto the
    // current frame still invalidates. With no frames, the clamp gives 0.
    if (index == frame_) return;
    index = std::max(0, std::min(index, frameCount() - 1));
    frame_ = index;
    invalidate();
}

void SpriteNode::switchAction(SpriteAction *action) {
    if (!action || action == action_) return;
    // invalidate runs while the old action is still set. The frame index is kept and clamped, so
    // frame 7 becomes 4 in a 5-frame action; the step clock is not reset.
    invalidate();
    action_ = action;
    frame_ = std::max(0, std::min(frame_, frameCount() - 1));
}

void SpriteNode::setAction(const RtString &name) {
    if (resource_) switchAction(resource_->findAction(name));
}

void SpriteNode::setAction(const char *name) {
    if (resource_) switchAction(resource_->findAction(name));
}

void SpriteNode::setActionById(uint32_t id) {
    if (resource_) switchAction(resource_->findActionById(id));
}

void SpriteNode::setTileMode(int32_t mode) {
    tileMode_ = mode;
    invalidate();
}

// The frame moves on at the first call after each reset of the step clock; the clock gains the
// action's rate over the game's rate per call.
bool SpriteNode::advanceClock(double gameFrameRate) {
    if (action_->frameRate == 0) {
        action_->frameRate = kDefaultFrameRate;
        stepClock_ = 0;
    }
    // A game rate of zero (or nonsense) would divide by zero: treat it as one frame per second.
    if (!(gameFrameRate >= 1)) gameFrameRate = 1;
    // The answer depends on the clock before this call. Example: 15 fps in a 60 fps game adds 0.25
    // per call, so the clock reaches 1 and resets on call 4, and calls 1 and 5 advance. A rate at
    // or above the game's resets the clock on every call, which gives at most one frame per call.
    const bool advance = stepClock_ == 0;
    // A negative rate r means -r / 10000 frames per second; for example, -5000 gives 0.5.
    const double rate = action_->frameRate > 0 ? double(action_->frameRate) : -double(action_->frameRate) * 0.0001;
    stepClock_ += rate / gameFrameRate;
    if (stepClock_ >= 1) stepClock_ = 0;
    return advance;
}

bool SpriteNode::step(bool forward, double gameFrameRate) {
    if (!action_) return false;
    if (!advanceClock(gameFrameRate)) return false;
    const int32_t n = frameCount();
    if (n == 0) return false;
    const SpriteFrame &frame = action_->frame(frame_);
    const int64_t sx = forward ? frame.stepX : -int64_t(frame.stepX);
    const int64_t sy = forward ? frame.stepY : -int64_t(frame.stepY);
    // The node moves by the step of the frame being left, negated when going backward, before the
    // frame changes.
    setPosition(saturate(localX() + sx), saturate(localY() + sy));
    const int32_t old = frame_;
    if (forward) {
        setFrame((old + 1) % n);
        // True when the new frame is the last one: with 4 frames, the move from 2 to 3. A
        // one-frame action never reports the end going forward.
        return n == old + 2;
    }
    bool reachedStart = false;
    // Going backward from frame 1 lands on frame 0, the start.
    if (old == 1) {
        reachedStart = true;
    } else if (old == 0) {
        // Setting frame_ to n makes setFrame(n - 1) land on the last frame; because n - 1 differs
        // from frame_, it still invalidates.
        frame_ = n;  // so that stepping back lands on the last frame
    }
    setFrame(frame_ - 1);
    return reachedStart;
}

std::unique_ptr<TreeNode> SpriteNode::clone() const {
    // The copy has no owner, and its tile mode and clock are defaults. The action is found again
    // by id, so with duplicate ids the copy shows whichever action the id index holds.
    auto copy = std::make_unique<SpriteNode>(resource_, nullptr);
    if (action_) copy->setActionById(action_->id);
    copy->setFrame(frame_);
    return copy;
}

bool SpriteNode::hitTest(int32_t x, int32_t y, uint32_t, std::vector<ImageNode *> *hits) {
    SpriteFrame *frame = currentFrame();
    // The flags argument is unused, and a node whose colour has alpha 0 never hits.
    if (!frame || !hitTestable() || !visibleWithAncestors() || screenColor().alpha == 0) return false;
    // The point is taken relative to the hot spot and saturated.
    int32_t lx = saturate(int64_t(x) - screenX());
    int32_t ly = saturate(int64_t(y) - screenY());
    if (tileMode_ == TileHorizontal || tileMode_ == TileBoth) {
        if (frame->width < 1) return false;
        lx = wrapTiled(lx, frame->offsetX, frame->width);
    }
    if (tileMode_ == TileVertical || tileMode_ == TileBoth) {
        if (frame->height < 1) return false;
        ly = wrapTiled(ly, frame->offsetY, frame->height);
    }
    if (!framePointTest(*frame, lx, ly)) return false;
    if (hits) hits->push_back(this);
    return true;
}

bool framePointTest(SpriteFrame &frame, int32_t x, int32_t y) {
    // The rectangle is taken at the origin so the test works in hot-spot coordinates; line and
    // column then count from the frame's top-left pixel.
    if (!frameRectAt(frame, 0, 0).contains(x, y)) return false;
    // A deferred frame is read from the archive on every test and freed again before returning.
    if (!frame.ensurePixels()) return false;
    bool hit = false;
    const PixelBlock *block = frame.pixelBlock.get();
    const int32_t line = y - frame.offsetY, column = x - frame.offsetX;
    if (block && line < block->height()) {
        for (const SegmentEntry &segment : block->segments(line)) {
            if (segment.startX() > column || segment.endX() < column) continue;
            // The first segment covering the column decides. Segments of other pixel widths always
            // count, while 4-byte ones count by their alpha byte.
            hit = segment.bytesPerPixel() != 4 || block->pixels(segment)[(column - segment.startX()) * 4 + 3] != 0;
            break;
        }
    }
    frame.releasePixels();
    return hit;
}

}  // namespace tessary
