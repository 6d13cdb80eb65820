#pragma once
// The rectangle of a region-shaped actor (view, regions): it draws nothing and exists for hit
// tests and collisions. It covers either the whole game area or its own width and height.

#include <cstdint>
#include <functional>

#include "render/image_node.h"

namespace tessary {

class RegionNode : public ImageNode {
public:
    static constexpr int32_t kDefaultTolerance = 2;

    RegionNode(int32_t width, int32_t height) : width_(width), height_(height) {}

    void recompute() override;
    bool hitTest(int32_t x, int32_t y, uint32_t flags, std::vector<ImageNode *> *hits) override;
    std::unique_ptr<TreeNode> clone() const override;

    // Size in pixels; changes invalidate the node.
    void setSize(int32_t width, int32_t height);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Covering the whole game area (the window rectangle) instead of its own box.
    void setWholeArea(bool on);
    bool wholeArea() const { return wholeArea_; }

    // Outline regions are hit only near their border, within the tolerance.
    void setOutline(bool on) { outline_ = on; }
    bool outline() const { return outline_; }
    void setBorderTolerance(int32_t pixels) { tolerance_ = pixels; }
    // A shape test installed by the owner replaces the outline test (window coordinates).
    void setShapeTest(std::function<bool(int32_t x, int32_t y)> test) { shapeTest_ = std::move(test); }

private:
    int32_t width_;
    int32_t height_;
    bool wholeArea_ = false;
    bool outline_ = false;
    int32_t tolerance_ = kDefaultTolerance;
    std::function<bool(int32_t, int32_t)> shapeTest_;
};

}  // namespace tessary
