// How actors look: transparency, colour channels, depth, visibility, collision state, tiling,
// size and area, cursor and text.
#include <algorithm>
#include <cmath>

#include "actors/actor_model.h"
#include "game/game_services.h"
#include "render/image_tree.h"
#include "render/region_node.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"
#include "render/text_box_node.h"

namespace tessary {

namespace {

// NaN counts as the low end; everything else is clamped.
double clampValue(double v, double low, double high) {
    // `!(v >= low)` is also true for NaN, so clampValue(NaN, 0, 1) gives 0.
    if (!(v >= low)) return low;
    return v > high ? high : v;
}

}  // namespace

void ActorModel::applyColor(Actor &actor) {
    // The colour is stored even without a node, so a node made later can receive it.
    actor.color.updateFlags();
    if (actor.node) actor.node->setColorTransform(actor.color);
}

void ActorModel::setTransparency(Actor &actor, double t) {
    t = clampValue(t, 0, 1);
    actor.transparency = t;
    // For example t = 0.5 gives trunc(127.5) = 127.
    actor.color.alpha = uint8_t(std::trunc(255 - t * 255));
    actor.vars().transp = t;
    applyColor(actor);
}

// A written channel replaces the picture's value: multiplier 0, adder v.
void ActorModel::setRed(Actor &actor, double v) {
    v = clampValue(v, 0, 255);
    // With a multiplier of 0 the channel equals the adder, so setRed(300) gives 255.
    actor.color.redMultiplier = 0;
    actor.color.redAdder = uint8_t(v);
    actor.vars().r = v;
    applyColor(actor);
}

void ActorModel::setGreen(Actor &actor, double v) {
    v = clampValue(v, 0, 255);
    actor.color.greenMultiplier = 0;
    actor.color.greenAdder = uint8_t(v);
    actor.vars().g = v;
    applyColor(actor);
}

void ActorModel::setBlue(Actor &actor, double v) {
    v = clampValue(v, 0, 255);
    actor.color.blueMultiplier = 0;
    actor.color.blueAdder = uint8_t(v);
    actor.vars().b = v;
    applyColor(actor);
}

void ActorModel::setZDepth(Actor &actor, int32_t depth) {
    actor.zDepth = depth;
    if (actor.node) actor.node->setDepth(depth);
}

void ActorModel::setVisibility(Actor &actor, int32_t state) {
    actor.visibility = state;
    if (actor.node) actor.node->setVisible(state);
}

void ActorModel::setCollisionState(Actor &actor, bool on) {
    actor.collisionEnabled = on ? 1 : 0;
    // Joining the collision set needs collision actions, which come with the actor's event set.
    if (!on && actor.inCollisionSet) {
        services_->postActorOperation(deferredOperation(actor.serial, DeferredCode::leaveCollisionSet));
        actor.inCollisionSet = 0;
    }
}

void ActorModel::setTileMode(Actor &actor, int32_t mode) {
    // The mode is clamped to 0 to 3, and only mode 0 leaves collision enabled.
    actor.tileMode = uint8_t(std::clamp(mode, 0, 3));
    actor.collisionEnabled = actor.tileMode == 0 ? 1 : 0;
    if (SpriteNode *sprite = spriteNode(actor)) sprite->setTileMode(actor.tileMode);
}

void ActorModel::setCursor(Actor &actor, const RtString &image, uint16_t across, uint16_t down, uint16_t hotX,
                           uint16_t hotY) {
    actor.cursor = CursorSpec{image, across, down, hotX, hotY, 1};
}

const CursorSpec *ActorModel::cursorFor(const Actor &actor) const {
    // There is no cursor until framesAcross is set, and outlined regions show none in game mode.
    if (actor.cursor.framesAcross == 0) return nullptr;
    if (actor.isKind(ActorKind::outlinedRegion) && services_->gameMode()) return nullptr;
    return &actor.cursor;
}

SpriteNode *ActorModel::spriteNode(const Actor &actor) const { return actor.node ? actor.node->asSprite() : nullptr; }

// ---- Size -----------------------------------------------------------------------------------------

void ActorModel::measureTiles(Actor &actor) {
    // Callers check that tiles is not null. The measurement is taken once, so later frame changes
    // do not update it.
    TileSet &tiles = *actor.tiles;
    if (tiles.measured) return;
    tiles.measured = true;
    Rect box = Rect::emptyRect();
    int64_t area = 0;
    for (const ActorTile &tile : tiles.tiles) {
        SpriteFrame *frame = tile.node ? tile.node->currentFrame() : nullptr;
        if (!frame) continue;
        box = box.united(frame->rect(tile.stored.x, tile.stored.y));
        // Area sums every frame's pixels, so overlapping tiles count twice, unlike the united box.
        area += int64_t(frame->width) * frame->height;
    }
    tiles.width = box.empty() ? 0 : box.width();
    tiles.height = box.empty() ? 0 : box.height();
    tiles.area = area;
}

int32_t ActorModel::width(Actor &actor) {
    // The order is text box, then tiles, then the stored box for kinds that are not animated, then
    // the current frame.
    if (TextBoxNode *box = actor.textDisplay ? actor.textDisplay->box() : nullptr) return box->boxWidth();
    if (actor.tiles) {
        measureTiles(actor);
        return actor.tiles->width;
    }
    if (!actor.isKind(ActorKind::animated)) return actor.boxWidth;
    SpriteNode *sprite = spriteNode(actor);
    SpriteFrame *frame = sprite ? sprite->currentFrame() : nullptr;
    return frame ? frame->width : 0;
}

int32_t ActorModel::height(Actor &actor) {
    if (TextBoxNode *box = actor.textDisplay ? actor.textDisplay->box() : nullptr) return box->boxHeight();
    if (actor.tiles) {
        measureTiles(actor);
        return actor.tiles->height;
    }
    if (!actor.isKind(ActorKind::animated)) return actor.boxHeight;
    SpriteNode *sprite = spriteNode(actor);
    SpriteFrame *frame = sprite ? sprite->currentFrame() : nullptr;
    return frame ? frame->height : 0;
}

int64_t ActorModel::area(Actor &actor) {
    // Canvases and regions use their stored box, and animated actors use tile area or width times
    // height. Every other kind gives 0.
    switch (actor.kind) {
    case ActorKind::canvas:
    case ActorKind::outlinedRegion:
    case ActorKind::filledRegion: return int64_t(actor.boxWidth) * actor.boxHeight;
    case ActorKind::animated:
        if (actor.tiles) {
            measureTiles(actor);
            return actor.tiles->area;
        }
        return int64_t(width(actor)) * height(actor);
    default: return 0;
    }
}

// ---- Text ---------------------------------------------------------------------------------------

void ActorModel::setText(Actor &actor, std::optional<TextObject> text) {
    // The old display is dropped first. numberDigits is set only when text first appears.
    bool hadText = actor.text.has_value();
    actor.textDisplay.reset();
    actor.text = std::move(text);
    ScriptActorRecord &v = actor.vars();
    if (actor.text) {
        if (!hadText) actor.numberDigits = actor.text->text.length();
        actor.collisionEnabled = 0;
        selectAnimation(actor, RtString("text"), false);
        showText(actor);
        // The script field is filled only while it is empty and the text fits under
        // kMaxScriptText.
        if (v.text[0] == 0 && actor.text->text.length() < kMaxScriptText)
            copyToField(v.text, sizeof v.text, actor.text->text.c_str());
    } else {
        actor.collisionEnabled = 1;
        // Without text the actor returns to its first own animation, at index kBuiltinCount, or to
        // "icon".
        RtString first("icon");
        if (actor.isKind(ActorKind::animated) && actor.animations)
            if (AnimationEntry *own = actor.animations->at(AnimationTable::kBuiltinCount)) first = own->name();
        selectAnimation(actor, first, false);
    }
}

void ActorModel::setTextString(Actor &actor, const RtString &text) {
    // A default TextObject is made when the actor has none, so the font settings start at their
    // defaults.
    if (!actor.text) actor.text.emplace();
    actor.text->text = text;
    // A text that needs a wider or taller box gets a new one with the same font settings.
    if (actor.textDisplay && actor.textDisplay->fits(text))
        actor.textDisplay->show(text);
    else
        showText(actor);
    // A text too long for the field leaves the field's old value.
    if (text.length() < kMaxScriptText) copyToField(actor.vars().text, sizeof actor.vars().text, text.c_str());
}

}  // namespace tessary
