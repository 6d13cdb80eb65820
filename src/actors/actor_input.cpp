/*
 * Routes SDL key and mouse events to actors. Key events go to the actors whose event sets answer
 * them while a game runs, and to every actor otherwise. A press picks a target from the actors
 * under the mouse and may start a drag or, outside a game, a corner resize. Motion then moves or
 * resizes that actor, or else updates the hovered actor, and the release goes to the resized,
 * dragged or pressed actor in that order. All four references are serials resolved through live()
 * on each use, and forget() clears them.
 */
#include "actors/actor_input.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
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

// kNoActor maps to null without a lookup, and a serial whose actor is gone also yields null from
// the model.
Actor *ActorInput::live(ActorSerial serial) { return serial == kNoActor ? nullptr : model_.actor(serial); }

void ActorInput::keyDown(int32_t key) {
    GameServices &services = model_.services();
    // In a game only the actors whose event sets answer key down receive it; outside a game every
    // actor does.
    std::vector<ActorSerial> receivers =
        services.gameMode() ? keyEventReceivers(model_.behaviour().eventSets(), services.actors(), EventKind::keyDown)
                            : services.actors().allActors();
    for (ActorSerial serial : receivers)
        if (Actor *actor = live(serial)) model_.behaviour().keyDown(*actor, key, false);
}

void ActorInput::keyUp(int32_t key) {
    // Any key release, left Ctrl included, restarts the Ctrl-click cycle at the topmost actor.
    clickDepth_ = 0;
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
        // Nodes without an owner are dropped, as are owners that are no longer the live actor for
        // their serial.
        Actor *owner = node ? node->owner() : nullptr;
        // The view and the regions never take the mouse from the actors under them.
        if (owner && live(owner->serial) == owner && !owner->isView && !owner->isRegion) found.push_back(owner);
    }
    return found;
}

namespace {

constexpr uint32_t kLeftCtrl = SDLK_LCTRL;
constexpr uint32_t kRightCtrl = SDLK_RCTRL;
// How close to a corner a click must be to take a box for resizing.
constexpr int32_t kCornerReach = 3;

// Distances in 64 bits: a box may reach the ends of the 32-bit range.
bool near(int32_t a, int32_t b) { return std::abs(int64_t(a) - b) <= kCornerReach; }

// Both coordinates must be within reach of an edge. Box x 10..50, y 20..60: (12,58) is near a
// corner, (30,58) is not.
bool nearCorner(const Rect &box, int32_t x, int32_t y) {
    return (near(x, box.x0) || near(x, box.x1)) && (near(y, box.y0) || near(y, box.y1));
}

}  // namespace

Actor *ActorInput::clickTarget(const std::vector<Actor *> &under, uint8_t button) {
    KeyboardState &keys = model_.services().keyboard();
    // The first actor in the list whose target enables mouse-button-down and has actions for this
    // button takes the click.
    if (model_.services().gameMode()) {
        clickDepth_ = 0;
        for (Actor *actor : under) {
            // Actors that take no clicks let them through to what lies below.
            EventTarget target = model_.behaviour().targetOf(*actor);
            if (target.set && (target.mask & event_bit::mouseButtonDown) &&
                !target.set->buttonActions(EventKind::mouseDown, button).empty())
                return actor;
        }
        return nullptr;
    }
    // With the right Ctrl key held outside a game, a click takes no actor.
    if (keys.held(kRightCtrl)) return nullptr;
    // With left Ctrl held and three actors under the mouse, depth goes 0, 1, 2, 0 on successive
    // clicks. Without it the click always takes index 0.
    clickDepth_ = keys.held(kLeftCtrl) && !under.empty() ? (clickDepth_ + 1) % under.size() : 0;
    return under.empty() ? nullptr : under[clickDepth_];
}

void ActorInput::mouseDown(int32_t x, int32_t y, uint8_t button) {
    // Cleared first, so a click that reaches no actor leaves nothing pressed.
    pressed_ = kNoActor;
    Actor *taken = clickTarget(actorsAt(x, y), button);
    if (!taken) return;
    pressed_ = taken->serial;
    if (taken->node) {
        // Kept in the actor's node coordinates. mouseMotion subtracts this from the mouse, taken
        // in the parent's coordinates, to place the dragged actor.
        pressX_ = taken->node->screenToNodeX(x);
        pressY_ = taken->node->screenToNodeY(y);
    }
    // The serial is kept because the handler may delete the actor. live() then decides whether
    // dragging starts.
    ActorSerial serial = taken->serial;
    bool drag = model_.services().gameMode() ? model_.behaviour().mouseDown(*taken, button)
                                             : pressOutsideGame(*taken, x, y, button);
    if (drag && live(serial)) dragged_ = serial;
}

bool ActorInput::pressOutsideGame(Actor &actor, int32_t x, int32_t y, uint8_t button) {
    if (actor.isKind(ActorKind::animated) || !actor.node) return model_.behaviour().mouseDown(actor, button);
    const Rect &box = actor.node->bounds();
    if (!nearCorner(box, x, y)) return true;
    taken_ = actor.serial;
    // The corner across the box from the click stays put while the mouse moves.
    int32_t cornerX = near(x, box.x0) ? box.x1 : box.x0;
    int32_t cornerY = near(y, box.y0) ? box.y1 : box.y0;
    Actor *parent = live(actor.parent);
    // The anchor is stored in the parent's coordinates, the space resizeTaken compares the mouse
    // in.
    anchorX_ = parent && parent->node ? parent->node->screenToNodeX(cornerX) : cornerX;
    anchorY_ = parent && parent->node ? parent->node->screenToNodeY(cornerY) : cornerY;
    // No drag, but pressed_ stays equal to taken_, so motion resizes the box.
    return false;
}

void ActorInput::resizeTaken(Actor &actor, int32_t x, int32_t y) {
    Actor *parent = live(actor.parent);
    int32_t px = parent && parent->node ? parent->node->screenToNodeX(x) : x;
    int32_t py = parent && parent->node ? parent->node->screenToNodeY(y) : y;
    // Sides count both ends: a=12, b=50 gives 39. They are computed in 64 bits and capped at
    // INT32_MAX.
    auto side = [](int32_t a, int32_t b) {
        return int32_t(std::min<int64_t>(std::abs(int64_t(a) - b) + 1, INT32_MAX));
    };
    // Taking the minimum as the corner lets the mouse cross the anchor without giving a negative
    // size.
    model_.setBox(actor, std::min(px, anchorX_), std::min(py, anchorY_), side(px, anchorX_), side(py, anchorY_));
}

void ActorInput::mouseUp(int32_t x, int32_t y, uint8_t button) {
    if (taken_ != kNoActor) {
        // The box taken for resizing lets go first, with no button.
        Actor *actor = live(taken_);
        taken_ = kNoActor;
        if (actor) model_.behaviour().mouseUp(*actor, 0);
    }
    if (dragged_ != kNoActor) {
        Actor *actor = live(dragged_);
        // Ending a drag also clears the press, so only the dragged actor receives this release.
        dragged_ = pressed_ = kNoActor;
        if (actor) model_.behaviour().mouseUp(*actor, button);
        return;
    }
    // If the pressed actor was deleted, the release falls through to the topmost actor under the
    // mouse.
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
    // Priority is the dragged actor, then the pressed one (which changes only when it is the taken
    // box), and only then hovering.
    if (Actor *actor = live(dragged_)) {
        Actor *parent = live(actor->parent);
        double px = parent && parent->node ? parent->node->screenToNodeX(x) : x;
        double py = parent && parent->node ? parent->node->screenToNodeY(y) : y;
        model_.setPosition(*actor, px - pressX_, py - pressY_);
        return;
    }
    if (Actor *actor = live(pressed_)) {
        if (actor->serial == taken_) resizeTaken(*actor, x, y);
        return;
    }
    hover(x, y);
}

// Enter, leave and motion run no actions of their own; what hovering decides is the cursor shown.
void ActorInput::hover(int32_t x, int32_t y) {
    std::vector<Actor *> under = actorsAt(x, y);
    // showCursor reads this serial to pick the cursor.
    hovered_ = under.empty() ? kNoActor : under.front()->serial;
}

// Each reference is checked on its own, so one actor may clear several of them.
void ActorInput::forget(ActorSerial actor) {
    if (pressed_ == actor) pressed_ = kNoActor;
    if (dragged_ == actor) dragged_ = kNoActor;
    if (hovered_ == actor) hovered_ = kNoActor;
    if (taken_ == actor) taken_ = kNoActor;
}

}  // namespace tessary
