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
    // The actor is deleted: every reference to it goes.
    void forget(ActorSerial actor);
    // The actors under a window point, topmost first (what getactor asks too).
    std::vector<Actor *> actorsAt(int32_t x, int32_t y);

private:
    Actor *live(ActorSerial serial);

    ActorModel &model_;
    ActorSerial pressed_ = kNoActor;
    ActorSerial dragged_ = kNoActor;
    ActorSerial hovered_ = kNoActor;
    int32_t pressX_ = 0;
    int32_t pressY_ = 0;
};

}  // namespace tessary
