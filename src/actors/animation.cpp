// An actor's animations: defining them on the name's sprite resource and table, choosing one,
// choosing a frame, and finding them by name or position.
#include <algorithm>

#include "actors/actor_model.h"
#include "game/game_services.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

// Copies the definition's image file and grid values into the sprite action, each narrowed to
// int16_t; the sixth value is always 0.
void describe(SpriteAction &action, const AnimationDefinition &d) {
    action.animationText = d.imageFile;
    const uint16_t values[6] = {d.framesAcross, d.framesDown, d.gridA, d.gridB, d.frameRate, 0};
    for (int i = 0; i < 6; ++i) action.animationValues[i] = int16_t(values[i]);
    action.frameRate = int16_t(d.frameRate);
}

// One past the highest id in use, 0 for a sprite without actions; ids 0 and 3 give 4, so gaps are
// not reused.
uint32_t unusedActionId(const SpriteResource &sprite) {
    uint32_t id = 0;
    for (const auto &action : sprite.actions()) id = std::max(id, action->id + 1);
    return id;
}

}  // namespace

// The sprite action is created or redefined, the entry goes into the name's table, and an actor
// still without a node gets a sprite node; add keeps an existing entry of that name, so a
// replacing call changes the action but not the table entry.
void ActorModel::addAnimation(Actor &actor, const AnimationDefinition &d, bool replace) {
    if (SpriteResource *sprite = actor.sprite) {
        SpriteAction *action = sprite->findAction(d.name);
        // An action still shown by a node is never freed under it: it is redefined in place.
        if (replace && action && !actionShown(action)) {
            sprite->removeAction(d.name);
            action = nullptr;
        } else if (replace && action) {
            describe(*action, d);
        }
        // A non-replacing call leaves a described action as it is, filling in only one that has no
        // image text yet.
        if (!action)
            describe(sprite->addAction(std::make_unique<SpriteAction>(d.name, unusedActionId(*sprite))), d);
        else if (action->animationText.empty())
            describe(*action, d);
    }
    if (actor.animations) {
        AnimationEntry entry;
        entry.plain = d;
        actor.animations->add(std::move(entry));
    }
    if (actor.node || !actor.sprite) return;
    auto node = std::make_unique<SpriteNode>(actor.sprite, &actor);
    // Kept because the owning pointer is moved into attachNode.
    SpriteNode *raw = node.get();
    attachNode(actor, std::move(node), parentNodeFor(actor));
    // Attaching may leave the actor without a node; depth and position are then skipped.
    if (!actor.node) return;
    actor.zDepth = nextDepthFor(actor);
    raw->setDepth(actor.zDepth);
    raw->setPosition(0, 0);
}

// Position -1 and accumulator 0 make the first step advance at once, forward to frames[0].
void ActorModel::addSequence(Actor &actor, const AnimationSequence &sequence) {
    if (!actor.animations) return;
    AnimationEntry entry;
    entry.isSequence = true;
    entry.sequence = sequence;
    entry.sequence.position = -1;
    entry.sequence.accumulator = 0;
    actor.animations->add(std::move(entry));
}

// Returns false and changes nothing when the name is unknown or the actor has no sprite node. A
// sequence shows its source animation's action, and the frame (kept or 0) picks from its frames
// clamped to their range: frames {4,7,9} with kept frame 5 show frame 9.
bool ActorModel::selectAnimation(Actor &actor, const RtString &name, bool keepFrame) {
    AnimationEntry *entry = actor.animations ? actor.animations->find(name) : nullptr;
    SpriteNode *sprite = spriteNode(actor);
    if (!entry || !sprite) return false;
    actor.animationName = name;
    actor.animationEntry = entry;
    sprite->setAction(entry->isSequence ? entry->sequence.sourceAnimation : name);
    int32_t frame = keepFrame ? sprite->frameIndex() : 0;
    if (entry->isSequence && !entry->sequence.frames.empty()) {
        const std::vector<uint16_t> &frames = entry->sequence.frames;
        frame = frames[size_t(std::clamp<int32_t>(frame, 0, int32_t(frames.size()) - 1))];
    }
    setFrame(actor, frame);
    ScriptActorRecord &v = actor.vars();
    // Counted past the built-in entries, so table position 2 gives 0 and positions 0 and 1 give
    // negative values.
    v.animindex = actor.animations->positionOf(name) - AnimationTable::kBuiltinCount;
    v.nframes = sprite->action() ? sprite->action()->frameCount() : 0;
    refreshSize(actor);
    return true;
}

void ActorModel::setFrame(Actor &actor, int32_t frame) {
    if (SpriteNode *sprite = spriteNode(actor)) sprite->setFrame(frame);
    // Set even when the actor has no sprite node.
    actor.vars().animpos = frame;
}

// Table position 3 gives 1; built-in positions, absent names and actors without a sprite node give
// -1.
int32_t ActorModel::animationIndex(const Actor &actor, const RtString &name) const {
    if (!spriteNode(actor) || !actor.animations) return -1;
    int32_t position = actor.animations->positionOf(name);
    return position >= AnimationTable::kBuiltinCount ? position - AnimationTable::kBuiltinCount : -1;
}

// The entry at that table position; an empty name for other kinds, actors without a table, or a
// position out of range.
RtString ActorModel::animationName(const Actor &actor, int32_t index) const {
    if (!actor.isKind(ActorKind::animated) || !actor.animations) return RtString();
    AnimationEntry *entry = actor.animations->at(index);
    return entry ? entry->name() : RtString();
}

}  // namespace tessary
