// Where actors are: positions on the 1/2048 grid, screen positions, parents and their frames.
#include <cmath>

#include "actors/actor_model.h"
#include "game/game_services.h"
#include "render/canvas_resource.h"
#include "render/image_tree.h"
#include "render/region_node.h"

namespace tessary {

namespace {

// The node's screen position in whole pixels, summed from the node's own ancestors so that it is
// right before the tree's next walk has recomputed it.
int32_t screenPixel(const TreeNode *node, bool vertical) {
    int64_t fixed = 0;
    for (const TreeNode *n = node; n; n = n->parent()) fixed += vertical ? n->localYFixed() : n->localXFixed();
    int64_t pixel = fixed >> TreeNode::kFixedShift;
    return int32_t(std::clamp<int64_t>(pixel, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t ActorModel::drawnPixel(double v) {
    // Values far outside the tree's coordinate range (and NaN) are kept at its edge.
    constexpr double kLimit = double(TreeNode::kMaxCoordinate);
    if (!(v == v)) return 0;
    if (v >= kLimit) return TreeNode::kMaxCoordinate;
    if (v <= -kLimit) return -TreeNode::kMaxCoordinate;
    int64_t fixed = int64_t(std::trunc(v * TreeNode::kFixedOne + 0.5)) + 64;
    // Floor division: values below zero round towards minus infinity.
    int64_t pixel =
        fixed >= 0 ? fixed / TreeNode::kFixedOne : -((-fixed + TreeNode::kFixedOne - 1) / TreeNode::kFixedOne);
    return int32_t(pixel);
}

void ActorModel::setPosition(Actor &actor, double x, double y) {
    ScriptActorRecord &v = actor.vars();
    if (x == v.x && y == v.y) return;
    v.x = x;
    v.y = y;
    positionsChanged_ = true;
    int32_t px = drawnPixel(x), py = drawnPixel(y);
    if (actor.node) {
        actor.node->setPosition(px, py);
        v.xscreen = screenPixel(actor.node, false);
        v.yscreen = screenPixel(actor.node, true);
    } else {
        TreeNode *parentNode = parentNodeFor(actor);
        v.xscreen = double(int64_t(screenPixel(parentNode, false)) + px);
        v.yscreen = double(int64_t(screenPixel(parentNode, true)) + py);
    }
}

void ActorModel::setScreenPosition(Actor &actor, double sx, double sy) {
    TreeNode *parentNode = actor.node && actor.node->parent() ? actor.node->parent() : parentNodeFor(actor);
    setPosition(actor, sx - screenPixel(parentNode, false), sy - screenPixel(parentNode, true));
    actor.vars().xscreen = sx;
    actor.vars().yscreen = sy;
}

int ActorModel::setParent(Actor &actor, Actor *newParent) {
    if (!newParent) return 1;
    if (newParent->serial == actor.parent) return 3;
    // A parent chain may never come back to the actor: a loop would have no world to end in.
    for (Actor *p = newParent; p; p = this->actor(p->parent))
        if (p == &actor) return 2;
    TreeNode *target = newParent->node ? newParent->node : parentNodeFor(*newParent);
    double sx = actor.node ? screenPixel(actor.node, false) : actor.vars().xscreen;
    double sy = actor.node ? screenPixel(actor.node, true) : actor.vars().yscreen;
    if (actor.node && actor.node->parent() != target && !tree_->changeParent(target, actor.node)) return 2;
    assignParent(actor, newParent->serial);
    double x = sx - screenPixel(target, false), y = sy - screenPixel(target, true);
    // The node changed frames: place it even when the numbers stay the same.
    actor.vars().x = kNotPlaced;
    setPosition(actor, x, y);
    actor.pathOriginX = int32_t(x);
    actor.pathOriginY = int32_t(y);
    actor.vars().pathxpos = 0;
    actor.vars().pathypos = 0;
    return 3;
}

void ActorModel::removeParent(Actor &actor) {
    Actor *axis = this->actor(axis_);
    if (!axis || axis == &actor) {
        assignParent(actor, kNoActor);
        return;
    }
    if (setParent(actor, axis) == 2) {
        // The tree refused: the actor's picture stays where it is but it answers to the world.
        assignParent(actor, axis_);
    }
}

void ActorModel::setPath(Actor &actor, PathAxis axis, const std::shared_ptr<const MotionPath> &path) {
    actor.paths.set(axis, path);
    // Both walks restart from where the actor is drawn now.
    actor.pathOriginX = actor.node ? actor.node->localX() : drawnPixel(actor.vars().x);
    actor.pathOriginY = actor.node ? actor.node->localY() : drawnPixel(actor.vars().y);
    actor.vars().pathxpos = 0;
    actor.vars().pathypos = 0;
}

void ActorModel::setBox(Actor &actor, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!actor.node || actor.isKind(ActorKind::animated)) return;
    if (actor.isKind(ActorKind::canvas)) {
        setCanvasBox(actor, x, y, width, height);
        return;
    }
    RegionNode *box = static_cast<RegionNode *>(actor.node);
    // Regions keep a minimum box: a side below it leaves that axis as it was.
    if (width < actor.minimumBox) {
        x = drawnPixel(actor.vars().x);
        width = actor.boxWidth;
    }
    if (height < actor.minimumBox) {
        y = drawnPixel(actor.vars().y);
        height = actor.boxHeight;
    }
    setPosition(actor, double(x), double(y));
    box->setSize(width, height);
    actor.boxWidth = width;
    actor.boxHeight = height;
    refreshSize(actor);
}

// A canvas below 15 x 15 keeps its size; its box is always the canvas's own.
void ActorModel::setCanvasBox(Actor &actor, int32_t x, int32_t y, int32_t width, int32_t height) {
    setPosition(actor, double(x), double(y));
    if (actor.canvas) {
        actor.canvas->resize(width, height);
        actor.boxWidth = actor.canvas->pixels().width();
        actor.boxHeight = actor.canvas->pixels().height();
    }
    refreshSize(actor);
}

}  // namespace tessary
