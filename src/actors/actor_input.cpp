#include "actors/actor_input.h"

#include <vector>

#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "actors/key_routing.h"
#include "game/game_services.h"
#include "render/collision_query.h"
#include "render/image_node.h"
#include "render/image_tree.h"

namespace tessary {

void ActorInput::handle(const SDL_Event &event) {
    switch (event.type) {
    case SDL_KEYDOWN: keyDown(event.key.keysym.sym); break;
    case SDL_KEYUP: keyUp(event.key.keysym.sym); break;
    case SDL_MOUSEBUTTONDOWN: mouseDown(event.button.x, event.button.y, event.button.button); break;
    case SDL_MOUSEBUTTONUP: mouseUp(event.button.x, event.button.y, event.button.button); break;
    case SDL_MOUSEMOTION: mouseMotion(event.motion.x, event.motion.y); break;
    default: break;
    }
}

Actor *ActorInput::live(ActorSerial serial) { return serial == kNoActor ? nullptr : model_.actor(serial); }

void ActorInput::keyDown(int32_t key) {
    GameServices &services = model_.services();
    std::vector<ActorSerial> receivers =
        services.gameMode() ? keyEventReceivers(model_.behaviour().eventSets(), services.actors(), EventKind::keyDown)
                            : services.actors().allActors();
    for (ActorSerial serial : receivers)
        if (Actor *actor = live(serial)) model_.behaviour().keyDown(*actor, key, false);
}

void ActorInput::keyUp(int32_t key) {
    GameServices &services = model_.services();
    std::vector<ActorSerial> receivers =
        services.gameMode() ? keyEventReceivers(model_.behaviour().eventSets(), services.actors(), EventKind::keyUp)
                            : services.actors().allActors();
    for (ActorSerial serial : receivers)
        if (Actor *actor = live(serial)) model_.behaviour().keyUp(*actor, key);
}

std::vector<Actor *> ActorInput::actorsAt(int32_t x, int32_t y) {
    std::vector<ImageNode *> hits;
    hitTestAt(model_.tree(), x, y, kCollectAllHits, hits);
    std::vector<Actor *> found;
    for (ImageNode *node : hits) {
        Actor *owner = node ? node->owner() : nullptr;
        // The view and the regions never take the mouse from the actors under them.
        if (owner && live(owner->serial) == owner && !owner->isView && !owner->isRegion) found.push_back(owner);
    }
    return found;
}

void ActorInput::mouseDown(int32_t x, int32_t y, uint8_t button) {
    pressed_ = kNoActor;
    Actor *taken = nullptr;
    for (Actor *actor : actorsAt(x, y)) {
        // Actors that take no clicks let them through to what lies below.
        EventTarget target = model_.behaviour().targetOf(*actor);
        bool takesClicks = target.set && (target.mask & event_bit::mouseButtonDown) &&
                           !target.set->buttonActions(EventKind::mouseDown, button).empty();
        if (takesClicks || !model_.services().gameMode()) {
            taken = actor;
            break;
        }
    }
    if (!taken) return;
    pressed_ = taken->serial;
    if (taken->node) {
        pressX_ = taken->node->screenToNodeX(x);
        pressY_ = taken->node->screenToNodeY(y);
    }
    ActorSerial serial = taken->serial;
    bool drag = model_.behaviour().mouseDown(*taken, button);
    if (drag && live(serial)) dragged_ = serial;
}

void ActorInput::mouseUp(int32_t x, int32_t y, uint8_t button) {
    (void)x, (void)y;
    if (dragged_ != kNoActor) {
        Actor *actor = live(dragged_);
        dragged_ = pressed_ = kNoActor;
        if (actor) model_.behaviour().mouseUp(*actor, button);
        return;
    }
    if (pressed_ != kNoActor) {
        Actor *actor = live(pressed_);
        pressed_ = kNoActor;
        if (actor) {
            model_.behaviour().mouseUp(*actor, button);
            return;
        }
    }
    std::vector<Actor *> under = actorsAt(x, y);
    if (!under.empty()) model_.behaviour().mouseUp(*under.front(), button);
}

void ActorInput::mouseMotion(int32_t x, int32_t y) {
    if (Actor *actor = live(dragged_)) {
        Actor *parent = live(actor->parent);
        double px = parent && parent->node ? parent->node->screenToNodeX(x) : x;
        double py = parent && parent->node ? parent->node->screenToNodeY(y) : y;
        model_.setPosition(*actor, px - pressX_, py - pressY_);
        return;
    }
    if (live(pressed_)) return;
    std::vector<Actor *> under = actorsAt(x, y);
    hovered_ = under.empty() ? kNoActor : under.front()->serial;
}

void ActorInput::forget(ActorSerial actor) {
    if (pressed_ == actor) pressed_ = kNoActor;
    if (dragged_ == actor) dragged_ = kNoActor;
    if (hovered_ == actor) hovered_ = kNoActor;
}

}  // namespace tessary
