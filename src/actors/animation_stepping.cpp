// Advancing the current animation once per game frame: plain animations through their node at the
// measured rate, sequences at their own rate against the game's.
#include <algorithm>

#include "actors/actor_model.h"
#include "game/game_services.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary {

double ActorModel::gameStepRate() const {
    int configured = services_->settings().frameRate;
    int measured = services_->realFps();
    int rate = configured > 0 ? std::min(measured, configured) : measured;
    return rate >= 1 ? double(rate) : 1.0;
}

bool ActorModel::stepSequence(Actor &actor, AnimationSequence &s) {
    SpriteNode *sprite = spriteNode(actor);
    const int32_t count = int32_t(s.frames.size());
    // A sequence without frames has nothing to show and never ends.
    if (!sprite || count == 0) return false;
    double configured = std::max(1, services_->settings().frameRate);
    double rate = s.frameRate > 0 ? double(s.frameRate) : configured;
    bool advance = s.accumulator == 0;
    s.accumulator += rate / configured;
    if (s.accumulator >= 1) s.accumulator = 0;
    if (!advance) return false;

    bool finished = false;
    if (s.position < -1 || s.position >= count) s.position = -1;
    if (actor.animationDirectionForward) {
        finished = count == s.position + 2;
        s.position = (s.position + 1) % count;
    } else {
        if (s.position == -1) s.position = count;
        if (s.position == 1)
            finished = true;
        else if (s.position == 0)
            s.position = count;
        --s.position;
    }
    actor.vars().animpos = sprite->frameIndex();
    sprite->setFrame(s.frames[size_t(s.position)]);
    return finished;
}

bool ActorModel::stepAnimation(Actor &actor) {
    SpriteNode *sprite = spriteNode(actor);
    if (!sprite) return false;
    AnimationEntry *entry = actor.animationEntry;
    if (!entry && actor.animations) entry = actor.animations->find(actor.animationName);
    if (entry && entry->isSequence) return stepSequence(actor, entry->sequence);
    SpriteAction *action = sprite->action();
    // An animation without frames (a built-in entry, a missing picture) never steps or ends.
    if (!action || action->frameCount() == 0) return false;
    bool finished = sprite->step(actor.animationDirectionForward != 0, gameStepRate());
    actor.vars().animpos = sprite->frameIndex();
    return finished;
}

}  // namespace tessary
