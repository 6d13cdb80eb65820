// Activation regions: boxes of the world whose actors exist while the view overlaps them. The view
// coming over a region starts its members (and raises their Create events); the view leaving it
// deletes the actors it made that are out of view and belong to no other region. Each region is an
// actor named "tsyRegion" whose node holds its box; the mouse never finds it.
#include <algorithm>

#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "game/game_services.h"
#include "render/region_node.h"
#include "render/tree_node.h"

namespace tessary {

namespace {

constexpr const char *kRegionActorName = "tsyRegion";
constexpr int32_t kDefaultRegionOrigin = -16000;
constexpr int32_t kDefaultRegionSide = 32000;

Rect boxOf(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Saturated: a damaged record's box never overflows.
    int64_t x1 = int64_t(x) + std::max(width, 0) - 1, y1 = int64_t(y) + std::max(height, 0) - 1;
    return Rect{x, y, int32_t(std::min<int64_t>(x1, INT32_MAX)), int32_t(std::min<int64_t>(y1, INT32_MAX))};
}

template <typename T>
void addOnce(std::vector<T> &list, const T &value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

ActorSerial ActorModel::makeRegionActor(int32_t x, int32_t y, int32_t width, int32_t height) {
    Actor *region = construct(RtString(kRegionActorName), ActorKind::outlinedRegion, {});
    if (!region) return kNoActor;
    region->isRegion = 1;
    // The stored box is the region's whole extent: no minimum side applies to it.
    region->minimumBox = 0;
    if (region->node) region->node->setHitTestable(false);
    setBox(*region, x, y, std::max(width, 0), std::max(height, 0));
    return region->serial;
}

Rect ActorModel::regionBox(const ActivationRegion &region) const {
    Actor *a = actor(region.actor);
    if (!a || !a->node) return Rect::emptyRect();
    return boxOf(a->node->localX(), a->node->localY(), a->boxWidth, a->boxHeight);
}

std::vector<ActorSerial> ActorModel::regionActors() const {
    std::vector<ActorSerial> list;
    for (const ActivationRegion &region : regions_) list.push_back(region.actor);
    return list;
}

ActorSerial ActorModel::currentRegion() const {
    if (currentRegion_ < 0 || size_t(currentRegion_) >= regions_.size()) return kNoActor;
    return regions_[size_t(currentRegion_)].actor;
}

void ActorModel::loadRegions(const std::vector<RegionRecord> &records) {
    regions_.clear();
    currentRegion_ = -1;
    for (const RegionRecord &record : records) {
        ActivationRegion region;
        region.actor = makeRegionActor(record.x, record.y, record.width, record.height);
        region.memberKeys = record.memberKeys;
        if (record.current) currentRegion_ = int(regions_.size());
        regions_.push_back(std::move(region));
    }
}

void ActorModel::removeDefaultRegion() {
    for (size_t i = 0; i < regions_.size(); ++i) {
        if (!regions_[i].isDefault) continue;
        for (ActorSerial serial : regions_[i].created) forgetRegion(serial, regions_[i].actor);
        if (Actor *a = actor(regions_[i].actor)) deleteActor(*a);
        if (currentRegion_ == int(i)) currentRegion_ = -1;
    }
    std::erase_if(regions_, [](const ActivationRegion &r) { return r.isDefault; });
}

void ActorModel::makeDefaultRegion(const std::vector<RtString> &memberKeys) {
    removeDefaultRegion();
    ActivationRegion region;
    region.actor = makeRegionActor(kDefaultRegionOrigin, kDefaultRegionOrigin, kDefaultRegionSide, kDefaultRegionSide);
    region.memberKeys = memberKeys;
    region.isDefault = true;
    regions_.push_back(std::move(region));
    currentRegion_ = int(regions_.size()) - 1;
    regionsChecked_ = false;
}

void ActorModel::joinCurrentRegion(ActorSerial serial) { joinRegion(serial); }

bool ActorModel::joinRegion(ActorSerial serial) {
    if (currentRegion_ < 0 || size_t(currentRegion_) >= regions_.size() || !services_->gameMode()) return false;
    Actor *a = actor(serial);
    ActivationRegion &region = regions_[size_t(currentRegion_)];
    if (!a || a->isView || a->isRegion || !actor(region.actor)) return false;
    addOnce(a->regions, region.actor);
    addOnce(region.created, serial);
    return true;
}

void ActorModel::joinCurrentRegionAtConstruction(Actor &a) {
    // Outside a region's own start-up its Create event is still owed to the actor.
    if (joinRegion(a.serial) && a.eventSet && !activatingRegion_) a.createEventPending = 1;
}

void ActorModel::activateRegion(size_t index) {
    if (regions_[index].active) return;
    regions_[index].active = true;
    regions_[index].created.clear();
    activatingRegion_ = true;
    // A copy: lookups may run actions that change the regions.
    std::vector<RtString> keys = regions_[index].memberKeys;
    for (const RtString &key : keys) services_->findActor(key, false, false, true);
    activatingRegion_ = false;
    if (index >= regions_.size()) return;
    std::vector<ActorSerial> created = regions_[index].created;
    for (ActorSerial serial : created) {
        Actor *a = actor(serial);
        if (a && a->active && a->eventSet && a->regions.size() == 1) behaviour_->raiseCreate(*a);
    }
}

void ActorModel::forgetRegion(ActorSerial serial, ActorSerial region) {
    if (Actor *a = actor(serial)) std::erase(a->regions, region);
}

void ActorModel::deactivateRegion(size_t index) {
    if (!regions_[index].active) return;
    regions_[index].active = false;
    std::vector<ActorSerial> created = std::move(regions_[index].created);
    regions_[index].created.clear();
    ActorSerial region = regions_[index].actor;
    for (ActorSerial serial : created) {
        forgetRegion(serial, region);
        Actor *a = actor(serial);
        if (a && a->regions.empty() && a->active && !a->inView) deleteActor(*a);
    }
}

void ActorModel::checkRegions() {
    Actor *view = actor(services_->viewActor());
    if (!view || !view->node) return;
    // The view's place in the world: its own position under the axis, else through the screen.
    int32_t x = view->node->localX(), y = view->node->localY();
    Actor *axis = actor(axis_);
    if (view->parent != axis_ && view->parent != kNoActor && axis && axis->node) {
        x = view->node->screenX() - axis->node->screenX();
        y = view->node->screenY() - axis->node->screenY();
    }
    if (regionsChecked_ && x == lastViewX_ && y == lastViewY_) return;
    int32_t width = view->boxWidth > 0 ? view->boxWidth : services_->screenWidth();
    int32_t height = view->boxHeight > 0 ? view->boxHeight : services_->screenHeight();
    Rect seen = boxOf(x, y, width, height);
    // Activating a region may run actions; the list itself changes only when the game stops.
    for (size_t i = 0; i < regions_.size(); ++i) {
        if (!regionBox(regions_[i]).intersects(seen)) {
            deactivateRegion(i);
            if (currentRegion_ == int(i)) currentRegion_ = -1;
            continue;
        }
        currentRegion_ = int(i);
        activateRegion(i);
    }
    regionsChecked_ = true;
    lastViewX_ = x;
    lastViewY_ = y;
}

void ActorModel::releaseRegions() {
    for (ActivationRegion &region : regions_) {
        for (ActorSerial serial : region.created) forgetRegion(serial, region.actor);
        region.created.clear();
        region.active = false;
    }
    currentRegion_ = -1;
    regionsChecked_ = false;
    removeDefaultRegion();
}

// The game is unloaded: every actor but the world root is gone, and so is what they shared by name,
// so a game loaded next never finds the event sets of this one.
void ActorModel::clearRegions() {
    releaseRegions();
    for (const ActivationRegion &region : regions_)
        if (Actor *a = actor(region.actor)) deleteActor(*a);
    regions_.clear();
    for (const auto &[serial, a] : actors_) {
        if (a->eventSet) behaviour_->releaseEventSet(*a);
    }
    behaviour_->eventSets().clear();
}

}  // namespace tessary
