// The frame update of one actor: held keys, motion, following the mouse, the draw event, the
// in-view check, MoveTo arrival, the animation step and the actions waiting for its frame.
#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "actors/motion_path.h"
#include "game/game_services.h"
#include "render/tree_node.h"

namespace tessary {

namespace {

// Far beyond any world, yet far from where doubles lose whole pixels.
constexpr double kPositionLimit = 1.0e9;

double sound(double v) { return std::isfinite(v) ? std::clamp(v, -kPositionLimit, kPositionLimit) : 0.0; }

// The next path position: whole steps in the walk's direction.
double stepPathPosition(double position, uint8_t direction) {
    position = std::trunc(sound(position));
    if (direction == kPathForward) return position + 1;
    if (direction == kPathBackward) return position - 1;
    return position;
}

// Brings a node's screen box up to date with this frame's moves before the draw would: from the
// highest changed ancestor down, each node's old and new areas become dirty.
void refreshBox(TreeNode &node) {
    // Kept between calls: asked for twice per actor and frame, it would otherwise allocate each time.
    static std::vector<TreeNode *> chain;
    chain.clear();
    for (TreeNode *n = &node; n; n = n->parent()) chain.push_back(n);
    bool changed = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!changed && !(*it)->invalid()) continue;
        changed = true;
        (*it)->flush();
        (*it)->recompute();
        (*it)->flush();
    }
}

}  // namespace

void ActorModel::updateActor(ActorSerial serial) {
    // Its own fields up to the animation name; position, screen position, path and animation
    // positions and velocities of its record.
    lookAhead(updateOrder_, serial, {1, 5, 2, true, 3});
    Actor *a = actor(serial);
    if (!a || !a->active) return;
    if (!services_->gameMode()) {
        // Outside a running game only animations play.
        stepAnimationOfFrame(*a);
        return;
    }
    if (a->eventSet && a->eventSet->hasKeyDownActions()) {
        KeyboardState &keys = services_->keyboard();
        for (int key = 0; key < kKeyCount; ++key) {
            if (!keys.held(uint32_t(key))) continue;
            behaviour_->keyDown(*a, key, true);
            if (!(a = actor(serial))) return;
        }
    }
    moveAlongX(*a);
    if (!(a = actor(serial))) return;
    moveAlongY(*a);
    if (!(a = actor(serial))) return;
    followTheMouse(*a);
    if (a->processedPerFrame) behaviour_->raise(*a, EventKind::draw);
    if (!(a = actor(serial))) return;
    if (services_->firstFrameDrawn()) checkInView(*a);
    if (!(a = actor(serial))) return;
    checkMoveToArrival(*a);
    stepAnimationOfFrame(*a);
    if (!(a = actor(serial))) return;
    behaviour_->runWaitingActions(*a);
}

void ActorModel::moveAlongX(Actor &a) {
    ScriptActorRecord &v = a.vars();
    if (!a.paths.x) {
        setPosition(a, sound(v.x + sound(v.xvelocity)), v.y);
        return;
    }
    v.pathxpos = stepPathPosition(v.pathxpos, a.pathXDirection);
    ActorSerial serial = a.serial;
    double n = a.paths.x->frameCount();
    if (v.pathxpos >= n || v.pathxpos < 0) {
        bool wrappedForward = v.pathxpos >= n;
        behaviour_->pathFinish(a);
        // The Path Finish actions may have changed the path or removed it.
        if (actor(serial) != &a || !a.paths.x) return;
        n = a.paths.x->frameCount();
        a.vars().pathxpos = wrappedForward ? 0 : n - 1;
    }
    if (n <= 0) return;
    int32_t index = int32_t(std::clamp(a.vars().pathxpos, 0.0, n - 1));
    double x = double(a.paths.x->xAt(index)) + a.pathOriginX;
    setPosition(a, x, a.node ? double(a.node->localY()) : a.vars().y);
}

void ActorModel::moveAlongY(Actor &a) {
    ScriptActorRecord &v = a.vars();
    if (!a.paths.y) {
        setPosition(a, v.x, sound(v.y + sound(v.yvelocity)));
        return;
    }
    v.pathypos = stepPathPosition(v.pathypos, a.pathYDirection);
    ActorSerial serial = a.serial;
    double n = a.paths.y->frameCount();
    if (v.pathypos >= n || v.pathypos < 0) {
        bool wrappedForward = v.pathypos >= n;
        behaviour_->pathFinish(a);
        if (actor(serial) != &a || !a.paths.y) return;
        n = a.paths.y->frameCount();
        a.vars().pathypos = wrappedForward ? 0 : n - 1;
    }
    if (n <= 0) return;
    int32_t index = int32_t(std::clamp(a.vars().pathypos, 0.0, n - 1));
    double y = double(a.paths.y->yAt(index)) + a.pathOriginY;
    setPosition(a, a.node ? double(a.node->localX()) : a.vars().x, y);
}

void ActorModel::followTheMouse(Actor &a) {
    if (a.followMouseAxis < BothAxis || a.followMouseAxis >= NoneAxis) return;
    Actor *p = actor(a.parent);
    int32_t mx = services_->mouseX(), my = services_->mouseY();
    double x = p && p->node ? p->node->screenToNodeX(mx) : mx;
    double y = p && p->node ? p->node->screenToNodeY(my) : my;
    ScriptActorRecord &v = a.vars();
    if (a.followMouseAxis == XAxis) y = v.y;
    if (a.followMouseAxis == YAxis) x = v.x;
    setPosition(a, x, y);
}

void ActorModel::checkInView(Actor &a) {
    Actor *view = actor(services_->viewActor());
    if (!a.node || !view || !view->node || &a == view || a.isRegion) return;
    // Where the actor is now, not where the last frame drew it.
    refreshBox(*a.node);
    refreshBox(*view->node);
    const Rect &box = a.node->bounds();
    if (box.empty()) return;
    int32_t margin = services_->settings().viewMargin;
    const Rect &seen = view->node->bounds();
    Rect widened{seen.x0 - margin, seen.y0 - margin, seen.x1 + margin, seen.y1 + margin};
    ActorSerial serial = a.serial;
    if (!box.intersects(widened)) {
        if (a.regions.empty() && !a.destroyRequested) {
            // Not hidden first, and its stored entry stays: the actor may come back with a region.
            a.destroyRequested = true;
            services_->postActorOperation(deferredOperation(serial, DeferredCode::destroy));
        }
        a.inView = 0;
    } else {
        a.inView = 1;
    }
    if (!a.inView && a.eventSet && !a.eventSet->plainActions(EventKind::outOfVision).empty()) {
        behaviour_->raise(a, EventKind::outOfVision);
        if (actor(serial) != &a) return;
    }
    // Only actors skipped out of view start or stop being processed here.
    if (!a.active || !a.eventSet || !a.eventSet->skipWhenOutOfView) return;
    bool processed = services_->actors().isProcessed(serial);
    if (processed && !a.inView) {
        a.processedPerFrame = 0;
        services_->postActorOperation(deferredOperation(serial, DeferredCode::stopProcessing));
        if (a.inCollisionSet) services_->postActorOperation(deferredOperation(serial, DeferredCode::leaveCollisionSet));
    } else if (!processed && a.inView) {
        a.processedPerFrame = 1;
        services_->postActorOperation(deferredOperation(serial, DeferredCode::startProcessing));
        if (a.inCollisionSet) services_->actors().addToCollisionSet(serial);
    }
}

void ActorModel::startMoveTo(Actor &a, double tx, double ty, double velocity) {
    tx = sound(tx);
    ty = sound(ty);
    Actor *parent = actor(a.parent);
    Actor *axis = actor(axis_);
    if (parent && parent != axis && parent->node && axis && axis->node) {
        // World coordinates: through the screen into the parent's frame.
        tx = double(axis->node->nodeToScreenX(int32_t(tx))) - parent->node->screenX();
        ty = double(axis->node->nodeToScreenY(int32_t(ty))) - parent->node->screenY();
    }
    ScriptActorRecord &v = a.vars();
    double speed = std::fabs(sound(velocity));
    double d = std::atan2(-(ty - v.y), tx - v.x) * 180.0 / M_PI;
    if (d < 0) d += 360.0;
    if (d == 0)
        v.xvelocity = speed, v.yvelocity = 0;
    else if (d == 90)
        v.xvelocity = 0, v.yvelocity = -speed;
    else if (d == 180)
        v.xvelocity = -speed, v.yvelocity = 0;
    else if (d == 270)
        v.xvelocity = 0, v.yvelocity = speed;
    else {
        double r = d * M_PI / 180.0;
        v.xvelocity = std::cos(r) * speed;
        v.yvelocity = -std::sin(r) * speed;
    }
    a.moveToTarget = 1;
    a.moveToX = tx;
    a.moveToY = ty;
}

void ActorModel::checkMoveToArrival(Actor &a) {
    if (!a.moveToTarget) return;
    ScriptActorRecord &v = a.vars();
    bool arrived = (v.xvelocity > 0 && v.x >= a.moveToX) || (v.yvelocity > 0 && v.y >= a.moveToY) ||
                   (v.xvelocity < 0 && v.x <= a.moveToX) || (v.yvelocity < 0 && v.y <= a.moveToY);
    if (!arrived) return;
    v.xvelocity = 0;
    v.yvelocity = 0;
    setPosition(a, a.moveToX, a.moveToY);
    a.moveToTarget = 0;
}

void ActorModel::stepAnimationOfFrame(Actor &a) {
    if (!a.processedPerFrame || !a.isKind(ActorKind::animated) || a.framesToAnimate == 0) return;
    bool finished = stepAnimation(a);
    if (a.framesToAnimate > 0) --a.framesToAnimate;
    if (!finished) return;
    if (animationFinish_)
        animationFinish_(a);
    else if (services_->gameMode())
        behaviour_->animationFinish(a);
}

}  // namespace tessary
