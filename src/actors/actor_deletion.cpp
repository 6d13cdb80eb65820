// Deleting an actor: out of every table, children handed to the world, node and shared resources
// released only when nothing else shows them, records freed.
#include <algorithm>

#include "actors/actor_behaviour.h"
#include "actors/actor_input.h"
#include "actors/actor_model.h"
#include "actors/timer_scheduler.h"
#include "data/resource_archive.h"
#include "game/game_services.h"
#include "render/canvas_resource.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

template <typename Visit>
void forEachNode(const TreeNode *node, Visit &&visit) {
    if (!node) return;
    visit(node);
    for (const auto &child : node->children()) forEachNode(child.get(), visit);
}

}  // namespace

bool ActorModel::resourceShown(const void *resource, const TreeNode *except) const {
    bool shown = false;
    forEachNode(tree_->topRoot(), [&](const TreeNode *n) {
        if (n == except || shown) return;
        if (const SpriteNode *sprite = const_cast<TreeNode *>(n)->asSprite())
            shown = static_cast<const void *>(sprite->spriteResource()) == resource;
    });
    return shown;
}

bool ActorModel::actionShown(const void *action) const {
    bool shown = false;
    forEachNode(tree_->topRoot(), [&](const TreeNode *n) {
        if (shown) return;
        if (const SpriteNode *sprite = const_cast<TreeNode *>(n)->asSprite())
            shown = static_cast<const void *>(sprite->action()) == action;
    });
    return shown;
}

void ActorModel::detachChildren(Actor &actor) {
    // Children keep living: their nodes move to the world before this node goes, in every mode.
    std::vector<ActorSerial> children;
    for (auto it = children_.lower_bound({actor.serial, kNoActor}); it != children_.end() && it->first == actor.serial;
         ++it)
        if (it->second != actor.serial) children.push_back(it->second);
    if (actor.node) {
        for (const auto &child : actor.node->children()) {
            Actor *owner = child->owner();
            if (owner && owner != &actor &&
                std::find(children.begin(), children.end(), owner->serial) == children.end())
                children.push_back(owner->serial);
        }
    }
    for (ActorSerial serial : children) {
        Actor *child = this->actor(serial);
        if (!child) continue;
        if (actor.serial == axis_) {
            // The world root itself goes (the runtime ends): its children have nowhere to go.
            assignParent(*child, kNoActor);
            if (child->node && child->node->parent() == actor.node) tree_->changeParent(tree_->mainRoot(), child->node);
            continue;
        }
        removeParent(*child);
    }
}

void ActorModel::deleteTiles(Actor &actor) {
    if (!actor.tiles) return;
    for (ActorTile &tile : actor.tiles->tiles)
        if (tile.node) tree_->removeNode(tile.node);
    actor.tiles.reset();
}

void ActorModel::releaseAnimationTable(Actor &actor) {
    if (!actor.animations) return;
    if (--actor.animations->users <= 0) animationTables_.erase(actor.name.str());
    actor.animations.reset();
}

void ActorModel::releaseCanvas(Actor &actor) {
    CanvasResource *canvas = actor.canvas;
    actor.canvas = nullptr;
    ResourceArchive &store = resources();
    if (!canvas || !store.hasResource(canvas)) return;
    if (--canvas->useCount > 0 || !canvas->nodes().empty()) return;
    store.removeResource(canvas);
}

void ActorModel::releaseResource(Actor &actor) {
    releaseCanvas(actor);
    SpriteResource *sprite = actor.sprite;
    actor.sprite = nullptr;
    ResourceArchive &store = resources();
    // A store emptied for another game has freed the resource already.
    if (!sprite || !store.hasResource(sprite)) return;
    if (--sprite->useCount > 0) return;
    // A cursor or another node may still show it: it stays until nothing does.
    if (!resourceShown(sprite, nullptr)) store.removeResource(sprite);
}

void ActorModel::deleteActor(Actor &actor) {
    ActorSerial serial = actor.serial;
    if (actor.active && behaviour_) {
        behaviour_->raiseDestroy(actor);
        // The Destroy actions themselves may not delete it twice.
        if (this->actor(serial) != &actor) return;
    }
    services_->actors().removeActor(serial);
    if (input_) input_->forget(serial);
    // A later actor never inherits its contacts (no Collision Finish for a stranger).
    if (collisions_) collisions_->forgetActor(serial);
    actor.processedPerFrame = 0;
    actor.inCollisionSet = 0;
    deleteTiles(actor);
    services_->timerScheduler().destroyActorTimers(serial, actor.eventSet);
    actor.waiting.clear();
    if (behaviour_) behaviour_->releaseEventSet(actor);
    releaseAnimationTable(actor);
    detachChildren(actor);
    actor.textDisplay.reset();
    if (actor.node) {
        tree_->removeNode(actor.node);
        actor.node = nullptr;
    }
    releaseResource(actor);
    actor.recordMemory->release(actor.variables);
    actor.recordMemory->release(actor.shadowVariables);
    if (services_->viewActor() == serial) services_->setViewActor(kNoActor);
    if (serial == axis_) axis_ = kNoActor;
    if (!services_->actors().actorsNamed(actor.name)) cloneCounters_.erase(actor.name.str());
    assignParent(actor, kNoActor);
    if (!actor.active) forgetInactive(actor);
    actorIndex_.erase(serial);
    actors_.erase(serial);
}

void ActorModel::assignParent(Actor &actor, ActorSerial parent) {
    if (actor.parent != kNoActor) children_.erase({actor.parent, actor.serial});
    actor.parent = parent;
    if (parent != kNoActor) children_.insert({parent, actor.serial});
}

void ActorModel::forgetInactive(const Actor &actor) {
    auto it = inactiveByName_.find(actor.name.str());
    if (it != inactiveByName_.end() && --it->second <= 0) inactiveByName_.erase(it);
}

}  // namespace tessary
