#pragma once
// Keys and the mouse as actors receive them: key events to the actors whose sets answer keys, a
// click to the topmost actor under the mouse that takes clicks, the release to the actor pressed,
// dragging, and hovering with its cursor. References to actors are serials: a deleted actor
// simply receives nothing more.

#include <SDL/SDL.h>

#include <cstdint>

#include "game/actor_registry.h"

namespace tessary {

class Actor;
class ActorModel;

class ActorInput {
public:
    explicit ActorInput(ActorModel &model) : model_(model) {}

    // A key or mouse event whose key the keyboard state has already remapped.
    void handle(const SDL_Event &event);
    void keyDown(int32_t key);
    void keyUp(int32_t key);
    void mouseDown(int32_t x, int32_t y, uint8_t button);
    void mouseUp(int32_t x, int32_t y, uint8_t button);
    void mouseMotion(int32_t x, int32_t y);

    ActorSerial pressed() const { return pressed_; }
    ActorSerial dragged() const { return dragged_; }
    ActorSerial hovered() const { return hovered_; }
    // The box actor resized by the mouse in stopped mode, until the button goes up.
    ActorSerial taken() const { return taken_; }
    // The actor is deleted: every reference to it goes.
    void forget(ActorSerial actor);
    // The actors under a window point, topmost first (what getactor asks too).
    std::vector<Actor *> actorsAt(int32_t x, int32_t y);

private:
    Actor *live(ActorSerial serial);
    // The actor a click reaches: in a game the first that takes clicks, else the topmost (or, with
    // the left Ctrl key, the next one down from the previous click's).
    Actor *clickTarget(const std::vector<Actor *> &under, uint8_t button);
    // Stopped mode: a box actor clicked near a corner is taken for resizing, elsewhere it may be
    // dragged; other actors answer as their events do.
    bool pressOutsideGame(Actor &actor, int32_t x, int32_t y, uint8_t button);
    void resizeTaken(Actor &actor, int32_t x, int32_t y);
    void hover(int32_t x, int32_t y);

    ActorModel &model_;
    ActorSerial pressed_ = kNoActor;
    ActorSerial dragged_ = kNoActor;
    ActorSerial hovered_ = kNoActor;
    ActorSerial taken_ = kNoActor;
    // The corner of the taken box that stays where it is, in its parent's coordinates.
    int32_t anchorX_ = 0;
    int32_t anchorY_ = 0;
    // How far down the stack of actors under the mouse the last click went.
    size_t clickDepth_ = 0;
    int32_t pressX_ = 0;
    int32_t pressY_ = 0;
};

}  // namespace tessary
