// The point and collision queries scripts make, on the actor model's image tree.
#include <algorithm>

#include "actors/action_kind.h"
#include "actors/actor_behaviour.h"
#include "actors/actor_input.h"
#include "actors/actor_model.h"
#include "actors/event_display.h"
#include "actors/event_set.h"
#include "actors/event_set_table.h"
#include "game/game_services.h"
#include "render/collision_query.h"
#include "render/image_tree.h"
#include "render/tree_node.h"

namespace tessary {

std::vector<ActorSerial> ActorModel::actorsAtPoint(int32_t x, int32_t y) {
    // A script may have moved actors since the last walk: the bounds are brought up to date first.
    tree().walk();
    std::vector<ActorSerial> found;
    for (Actor *actor : input().actorsAt(x, y)) found.push_back(actor->serial);
    return found;
}

std::vector<ActorSerial> ActorModel::actorsTouching(ActorSerial serial) {
    std::vector<ActorSerial> found;
    Actor *reference = actor(serial);
    if (!reference || !reference->node) return found;
    tree().walk();
    std::vector<TreeNode *> touching;
    collidesInSubtree(tree(), reference->node, touching);
    for (TreeNode *node : touching) {
        Actor *owner = node ? node->owner() : nullptr;
        if (!owner || owner == reference || actor(owner->serial) != owner) continue;
        if (!services().actors().isLive(owner->serial) || !owner->collisionEnabled) continue;
        // A text actor's glyphs are nodes of their own, all owned by the one actor.
        if (std::find(found.begin(), found.end(), owner->serial) == found.end()) found.push_back(owner->serial);
    }
    return found;
}

std::vector<ScriptActionSite> ActorModel::scriptActionSites() {
    std::vector<ScriptActionSite> sites;
    for (const auto &set : behaviour().eventSets().sets()) {
        for (const auto &action : set->actions()) {
            ActionKind kind = action->kind();
            if (kind != ActionKind::scriptEditor && kind != ActionKind::conditionalAction) continue;
            std::string place = set->name().str() + "->" + eventDisplay(*action) + "->" + actionDisplayName(*action);
            if (size_t cut = place.find(" ("); cut != std::string::npos) place.resize(cut);
            sites.push_back({place, action->text(action_field::scriptName).str()});
        }
    }
    return sites;
}

}  // namespace tessary
