#include "actors/collision_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/actor.h"
#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "actors/event_set.h"
#include "game/game_services.h"
#include "render/collision_query.h"
#include "render/image_tree.h"
#include "render/tree_node.h"

namespace tessary {

bool collisionSideMatches(uint8_t side, double a) {
    bool top = a > 45 && a <= 135;
    bool bottom = a > -135 && a <= -45;
    bool left = a > -45 && a <= 45;
    bool right = a > 135 || a <= -135;
    switch (side) {
    case 0: return true;
    case 1: return top;
    case 2: return bottom;
    case 3: return left;
    case 4: return right;
    case 5: return top || bottom;
    case 6: return left || right;
    default: return false;
    }
}

bool roughlySquare(int32_t width, int32_t height) {
    double lo = std::min(width, height), hi = std::max(width, height);
    return lo > 0 && lo / hi > 0.9;
}

void CollisionPass::prepare() {
    ++passNumber_;
    refreshBounds();
    gridBuilt_ = false;
}

void CollisionPass::refreshBounds() {
    model_.tree().walk();
    ++boundsChanges_;
}

void CollisionPass::refreshChanged() {
    changedNodes_.clear();
    model_.tree().refreshChanged(&changedNodes_);
    if (!gridCurrent()) return;
    for (TreeNode *node : changedNodes_) {
        Actor *owner = node->owner();
        if (owner && owner->node == node && grid_.update(owner->serial, node->subtreeBounds())) ++gridEdits_;
    }
}

void CollisionPass::refreshIfMoved() {
    if (!model_.positionsChanged()) return;
    model_.clearPositionsChanged();
    refreshChanged();
}

void CollisionPass::forgetActor(ActorSerial actor) {
    contacts_.eraseActor(actor);
}

std::vector<ActorSerial> CollisionPass::namedCandidates(Actor &actor) {
    ActorRegistry &registry = model_.services().actors();
    std::vector<ActorSerial> candidates;
    for (const RtString &name : actor.eventSet->collisionNames()) {
        if (name.find('.') != RtString::npos) {
            candidates.push_back(model_.behaviour().findClone(name));
        } else if (const std::vector<ActorSerial> *named = registry.actorsNamed(name)) {
            for (ActorSerial other : *named)
                if (registry.isProcessed(other)) candidates.push_back(other);
        }
    }
    return candidates;
}

void CollisionPass::testActor(ActorSerial serial) {
    model_.lookAhead(testOrder_, serial, {1, 1, 2, false, 0});
    Actor *actor = model_.actor(serial);
    if (!actor || !actor->eventSet) return;
    if (!actor->eventSet->hasAnyActorCollision()) {
        testAllOf(serial, namedCandidates(*actor), 0);
    } else if (broadPhase_) {
        testNearby(serial);
    } else {
        testAllOf(serial, model_.services().actors().processedActors(), 0);
    }
}

// The candidates are a snapshot: the events raised below may create and destroy actors.
void CollisionPass::testAllOf(ActorSerial serial, const std::vector<ActorSerial> &candidates, size_t from) {
    for (size_t i = from; i < candidates.size(); ++i) {
        Actor *a = model_.actor(serial);
        if (!a) return;
        if (Actor *o = model_.actor(candidates[i])) testPair(*a, *o);
    }
}

bool CollisionPass::gridCurrent() const {
    return gridBuilt_ && gridBoundsChanges_ == boundsChanges_ &&
           gridProcessingChanges_ == model_.services().actors().processingChanges();
}

void CollisionPass::rebuildGrid() {
    ActorRegistry &registry = model_.services().actors();
    // While the processing set is unchanged, so are the order and the actors found for it.
    bool sameActors = gridEverBuilt_ && gridProcessingChanges_ == registry.processingChanges();
    std::vector<ActorSerial> order;
    if (!sameActors) {
        order = registry.processedActors();
        gridActors_.resize(order.size());
        gridNodes_.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            gridActors_[i] = model_.actor(order[i]);
            gridNodes_[i] = gridActors_[i] ? gridActors_[i]->node : nullptr;
        }
    }
    std::vector<Rect> boxes(gridActors_.size(), Rect::emptyRect());
    for (size_t i = 0; i < gridActors_.size(); ++i) {
        // An actor keeps its node until it is deleted, which changes the processing set; one
        // without a node then may have been given one since.
        TreeNode *node = gridNodes_[i];
        if (!node && gridActors_[i]) node = gridNodes_[i] = gridActors_[i]->node;
        if (node) boxes[i] = node->subtreeBounds();
    }
    if (sameActors)
        grid_.rebuild(std::move(boxes));
    else
        grid_.build(std::move(order), std::move(boxes));
    gridBuilt_ = gridEverBuilt_ = true;
    gridBoundsChanges_ = boundsChanges_;
    gridProcessingChanges_ = registry.processingChanges();
}

void CollisionPass::nearbyPositions(Actor &actor, int64_t after, std::vector<uint32_t> &out) {
    grid_.query(actor.node ? actor.node->subtreeBounds() : Rect::emptyRect(), out);
    // Pairs in contact may need their Collision Finish; pairs hit this frame collide whatever the bounds.
    // Most of them are near, so found already.
    size_t near = out.size();
    auto add = [&](ActorSerial other) {
        int64_t p = grid_.positionOf(other);
        if (p >= 0 && !std::binary_search(out.begin(), out.begin() + near, uint32_t(p))) out.push_back(uint32_t(p));
    };
    contacts_.forEachPartner(actor.serial, add);
    if (actor.framePairsPass == passNumber_)
        for (ActorSerial other : actor.framePartners) add(other);
    if (out.size() > near) {
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    if (after >= 0)
        out.erase(out.begin(), std::upper_bound(out.begin(), out.end(), after,
                                                [](int64_t v, uint32_t p) { return v < int64_t(p); }));
}

// The same tests as walking every processed actor, in the same order, skipping the actors whose
// bounds the tested actor cannot reach.
void CollisionPass::testNearby(ActorSerial serial) {
    // The list's memory is kept from test to test (taken, so that a nested test would make its own).
    std::vector<uint32_t> positions = std::move(positions_);
    testNearby(serial, positions);
    positions_ = std::move(positions);
}

void CollisionPass::testNearby(ActorSerial serial, std::vector<uint32_t> &positions) {
    if (!gridCurrent()) rebuildGrid();
    const std::vector<ActorSerial> &order = grid_.order();
    Actor *actor = model_.actor(serial);
    nearbyPositions(*actor, -1, positions);
    uint64_t edits = gridEdits_;
    for (size_t k = 0; k < positions.size(); ++k) {
        uint32_t at = positions[k];
        // While the grid is current no actor has been deleted since it was built: its pointers hold.
        if (Actor *o = gridActors_[at]) testPair(*actor, *o);
        if (gridCurrent() && edits == gridEdits_) continue;
        // Something moved or changed: look again from the grid over the same order, or, when the
        // processing set itself changed, walk the rest of the snapshot.
        actor = model_.actor(serial);
        if (!actor) return;
        if (model_.services().actors().processingChanges() != gridProcessingChanges_) {
            std::vector<ActorSerial> snapshot = order;
            testAllOf(serial, snapshot, size_t(at) + 1);
            return;
        }
        if (!gridCurrent()) rebuildGrid();
        edits = gridEdits_;
        nearbyPositions(*actor, at, positions);
        k = size_t(-1);
    }
}

bool CollisionPass::touching(TreeNode *a, TreeNode *b) const {
    if (!a || !b) return false;
    if (collisionTest(a, b) > 0) return true;
    std::vector<TreeNode *> hits;
    return collisionsWithChildren(a, b, hits) > 0;
}

bool CollisionPass::pairCollides(Actor &actor, Actor &other) {
    if (actor.framePairsPass == passNumber_ &&
        std::find(actor.framePartners.begin(), actor.framePartners.end(), other.serial) != actor.framePartners.end())
        return true;
    if (!actor.node || !other.node) return false;
    if (touching(actor.node, other.node)) return true;
    std::vector<TreeNode *> hits;
    return actor.tiles && collisionsWithChildren(other.node, actor.node, hits) > 0;
}

void CollisionPass::testPair(Actor &actor, Actor &other) {
    if (&actor == &other || !other.active || !other.collisionEnabled) return;
    if (pairCollides(actor, other)) {
        raiseCollision(actor, other);
    } else if (contacts_.erase(actor.serial, other.serial)) {
        raiseCollisionFinish(actor, other);
    }
}

void CollisionPass::raiseCollision(Actor &ev, Actor &col) {
    model_.clearPositionsChanged();
    bool firstContact = contacts_.insert(ev.serial, col.serial);
    if (ev.framePairsPass != passNumber_) {
        ev.framePairsPass = passNumber_;
        ev.framePartners.clear();
    }
    ev.framePartners.push_back(col.serial);  // a pair tested twice is listed twice: lookups do not mind
    ActorBehaviour &behaviour = model_.behaviour();
    const EventTarget target = behaviour.targetOf(ev);
    // The angle only chooses actions by side. Finding it may move the actors and always puts them
    // back, so without such an action it is not looked for.
    double angle = 0;
    if (behaviour.delivery().collisionTestsSide(target, col.name, col.cloneName))
        angle = separateActors(ev, col, MOVE_BOTH_ACTORS, true) * 180.0 / std::numbers::pi;
    ++collisionEvents_;
    // The names pick the action lists before any action runs, so they are not copied.
    behaviour.delivery().collision(target, col.serial, col.name, col.cloneName, angle, firstContact);
    refreshIfMoved();
}

void CollisionPass::raiseCollisionFinish(Actor &ev, Actor &col) {
    model_.clearPositionsChanged();
    ActorBehaviour &behaviour = model_.behaviour();
    behaviour.delivery().collisionFinish(behaviour.targetOf(ev), col.serial, col.name, col.cloneName);
    refreshIfMoved();
}

}  // namespace tessary
