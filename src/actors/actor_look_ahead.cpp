// Fetching the memory of the actors a frame's walk will reach next.
#include "actors/actor_model.h"
#include "render/tree_node.h"

namespace tessary {

void ActorModel::fetchAhead(WalkOrder &order, ActorSerial serial, const LookAheadLines &lines) const {
    order.record(serial);
    if (Actor *later = actor(order.ahead(2 * lines.steps))) prefetchLines(later, lines.actor);
    Actor *next = actor(order.ahead(lines.steps));
    if (!next) return;
    if (next->node && lines.node > 0) {
        prefetchLines(next->node, lines.node);
        // What a sprite node adds after the common part.
        if (lines.spriteNode) prefetchLines(reinterpret_cast<const char *>(next->node) + 4 * 64, 1);
    }
    prefetchLines(next->variables.record, lines.record);
}

}  // namespace tessary
