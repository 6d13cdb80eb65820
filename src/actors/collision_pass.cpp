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
    framePairs_.clear();
    refreshBounds();
}

void CollisionPass::refreshBounds() { model_.tree().walk(); }

void CollisionPass::refreshIfMoved() {
    if (!model_.positionsChanged()) return;
    model_.clearPositionsChanged();
    refreshBounds();
}

void CollisionPass::forgetActor(ActorSerial actor) {
    contacts_.eraseActor(actor);
    framePairs_.eraseActor(actor);
}

void CollisionPass::testActor(ActorSerial serial) {
    Actor *actor = model_.actor(serial);
    if (!actor || !actor->eventSet) return;
    ActorRegistry &registry = model_.services().actors();
    // Snapshots: the events raised below may create and destroy actors.
    std::vector<ActorSerial> candidates;
    if (actor->eventSet->hasAnyActorCollision()) {
        candidates = registry.processedActors();
    } else {
        for (const RtString &name : actor->eventSet->collisionNames()) {
            if (name.find('.') != RtString::npos) {
                candidates.push_back(model_.behaviour().findClone(name));
            } else if (const std::vector<ActorSerial> *named = registry.actorsNamed(name)) {
                for (ActorSerial other : *named)
                    if (registry.isProcessed(other)) candidates.push_back(other);
            }
        }
    }
    for (ActorSerial other : candidates) {
        Actor *a = model_.actor(serial);
        if (!a) return;
        if (Actor *o = model_.actor(other)) testPair(*a, *o);
    }
}

bool CollisionPass::touching(TreeNode *a, TreeNode *b) const {
    if (!a || !b) return false;
    if (collisionTest(a, b) > 0) return true;
    std::vector<TreeNode *> hits;
    return collisionsWithChildren(a, b, hits) > 0;
}

bool CollisionPass::pairCollides(Actor &actor, Actor &other) {
    if (framePairs_.contains(actor.serial, other.serial)) return true;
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
    framePairs_.insert(ev.serial, col.serial);
    double angle = separateActors(ev, col, MOVE_BOTH_ACTORS, true) * 180.0 / std::numbers::pi;
    ++collisionEvents_;
    ActorBehaviour &behaviour = model_.behaviour();
    ActorSerial colSerial = col.serial;
    RtString colName = col.name, colClone = col.cloneName;
    behaviour.delivery().collision(behaviour.targetOf(ev), colSerial, colName, colClone, angle, firstContact);
    refreshIfMoved();
}

void CollisionPass::raiseCollisionFinish(Actor &ev, Actor &col) {
    model_.clearPositionsChanged();
    ActorBehaviour &behaviour = model_.behaviour();
    ActorSerial colSerial = col.serial;
    RtString colName = col.name, colClone = col.cloneName;
    behaviour.delivery().collisionFinish(behaviour.targetOf(ev), colSerial, colName, colClone);
    refreshIfMoved();
}

}  // namespace tessary
