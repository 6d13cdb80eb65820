// What text and canvas actors show: the text box made from an actor's text settings, and the
// pixels a canvas actor was stored with.
#include "actors/actor_model.h"
#include "data/resource_archive.h"
#include "render/canvas_resource.h"
#include "render/image_tree.h"
#include "render/text_box_node.h"

namespace tessary {

void ActorModel::showText(Actor &actor) {
    actor.textDisplay.reset();
    if (!actor.text) return;
    const TextObject &settings = *actor.text;
    TextPlacement placement{settings.alignment, settings.red, settings.green, settings.blue, 0, 0};
    auto display = std::make_unique<TextDisplay>(tree(), resources(), settings.text, settings.fontName, placement,
                                                 TextOwner{&actor, actor.node, width(actor), height(actor)});
    if (display->valid()) actor.textDisplay = std::move(display);
}

void ActorModel::applyCanvasPixels(Actor &actor) {
    if (!actor.canvas || !actor.canvasPixels) return;
    const StoredCanvasPixels &stored = *actor.canvasPixels;
    if (!actor.canvas->pixels().assign(stored.flags, stored.width, stored.height, stored.pixels)) return;
    actor.boxWidth = actor.canvas->pixels().width();
    actor.boxHeight = actor.canvas->pixels().height();
    actor.canvas->canvasChanged();
    refreshSize(actor);
}

}  // namespace tessary
