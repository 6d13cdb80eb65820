// Create Actor: a new actor made from a template of the name, placed, given its animation and path,
// and created (its Create event) once.
#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "actors/animation_table.h"
#include "actors/motion_path.h"
#include "game/game_services.h"
#include "render/tree_node.h"

namespace tessary {

Actor *ActorBehaviour::createTemplate(const RtString &name, bool &useTemplate) {
    GameServices &services = model_.services();
    useTemplate = false;
    if (services.embedded()) {
        if (Actor *known = model_.actor(services.findActor(name, false, true, false))) return known;
        // Only reading it from the game file found it: that instance itself is the new actor, whether
        // or not the read started it, so no second actor stays behind at its stored place.
        if (Actor *read = model_.actor(services.findActor(name, false, true, true))) {
            useTemplate = true;
            return read;
        }
    } else if (Actor *found = model_.actor(services.findActor(name, false, true, true))) {
        return found;
    }
    return model_.actor(services.findActor(name, true, true, true));
}

ActorSerial ActorBehaviour::createActor(const RtString &name, const RtString &animation, const RtString &parentName,
                                        const RtString &pathName, int x, int y, bool absolute) {
    if (name.empty() || animation.empty() || parentName.empty() || pathName.empty()) return kNoActor;
    bool useTemplate = false;
    Actor *model = createTemplate(name, useTemplate);
    if (!model || model->isView) return kNoActor;
    bool hasAnimation = model->animations && model->animations->find(animation);
    if (model->isKind(ActorKind::animated) && !hasAnimation) return kNoActor;
    ActorSerial modelSerial = model->serial;

    ActorSerial eventActor = executor_.eventActor();
    Actor *parent = nullptr;
    if (parentName == "Event Actor")
        parent = model_.actor(eventActor);
    else if (parentName == "Collide Actor")
        parent = model_.actor(executor_.collideActor());
    else if (parentName == "Parent Actor")
        parent = model->parent == axis() ? nullptr : model_.actor(model->parent);
    else if (parentName == "Creator Actor")
        parent = model_.actor(model->creator);
    else if (parentName != "no parent")
        parent = model_.actor(model_.services().findActor(parentName, true, false, true));

    Actor *made = model;
    if (!useTemplate) {
        made = model_.actor(model_.createCopy(modelSerial));
        if (!made) return kNoActor;
        model = model_.actor(modelSerial);
    } else {
        if (!made->active) model_.activate(*made);
        model_.setVisibility(*made, VisibilityEnable);
    }
    if (made->eventSet == nullptr && model) shareEventSet(*made, model->eventSet);

    RtString chosen = hasAnimation ? animation : RtString("text");
    if (AnimationEntry *entry = made->animations ? made->animations->find(chosen) : nullptr) {
        if (!entry->isSequence)
            model_.addAnimation(*made, entry->plain, false);
        else if (AnimationEntry *source = made->animations->find(entry->sequence.sourceAnimation))
            model_.addAnimation(*made, source->plain, false);
        model_.selectAnimation(*made, chosen, false);
    }

    // A new picture takes the actor's transparency again.
    model_.setTransparency(*made, made->transparency);

    double px = x, py = y;
    if (parent && parent != made) {
        model_.setParent(*made, parent);
    } else {
        if (made->parent != axis()) model_.removeParent(*made);
        // Relative to where the event actor is in the world: its place through all its parents.
        if (!absolute) {
            for (Actor *a = model_.actor(eventActor); a && a->serial != axis(); a = model_.actor(a->parent)) {
                px += a->vars().x;
                py += a->vars().y;
            }
        }
    }
    model_.setPosition(*made, px, py);
    made->pathOriginX = int32_t(px);
    made->pathOriginY = int32_t(py);
    std::shared_ptr<const MotionPath> path = model_.pathByName(pathName);
    model_.setPath(*made, PathAxis::Both, path);
    made->pathOriginX = int32_t(px);
    made->pathOriginY = int32_t(py);
    made->pathXName = made->pathYName = path ? path->name() : RtString();
    made->creator = eventActor;
    model_.joinCurrentRegionAtConstruction(*made);
    ActorSerial serial = made->serial;
    raiseCreate(*made);
    return model_.actor(serial) ? serial : kNoActor;
}

}  // namespace tessary
