// Activation regions: boxes of the world whose actors exist while the view overlaps them. The view
// coming over a region starts its members (and raises their Create events); the view leaving it
// deletes the actors it made that are out of view and belong to no other region.
#include <algorithm>

#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "game/game_services.h"
#include "render/tree_node.h"

namespace tessary {

namespace {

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

void ActorModel::loadRegions(const std::vector<RegionRecord> &records) {
    regions_.clear();
    currentRegion_ = -1;
    for (const RegionRecord &record : records) {
        ActivationRegion region;
        region.box = boxOf(record.x, record.y, record.width, record.height);
        region.memberKeys = record.memberKeys;
        if (record.current) currentRegion_ = int(regions_.size());
        regions_.push_back(std::move(region));
    }
}

void ActorModel::makeDefaultRegion(const std::vector<RtString> &memberKeys) {
    std::erase_if(regions_, [](const ActivationRegion &r) { return r.isDefault; });
    ActivationRegion region;
    region.box = boxOf(-16000, -16000, 32000, 32000);
    region.memberKeys = memberKeys;
    region.isDefault = true;
    regions_.push_back(std::move(region));
    currentRegion_ = int(regions_.size()) - 1;
    regionsChecked_ = false;
}

void ActorModel::joinCurrentRegion(ActorSerial serial) {
    if (currentRegion_ < 0 || size_t(currentRegion_) >= regions_.size() || !services_->gameMode()) return;
    Actor *a = actor(serial);
    if (!a || a->isView || a->isRegion) return;
    addOnce(a->regions, ActorSerial(currentRegion_ + 1));
    addOnce(regions_[size_t(currentRegion_)].created, serial);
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
    std::vector<ActorSerial> created = regions_[index].created;
    for (ActorSerial serial : created) {
        Actor *a = actor(serial);
        if (a && a->active && a->eventSet && a->regions.size() == 1) behaviour_->raiseCreate(*a);
    }
}

void ActorModel::forgetRegion(ActorSerial serial, size_t index) {
    if (Actor *a = actor(serial)) std::erase(a->regions, ActorSerial(index + 1));
}

void ActorModel::deactivateRegion(size_t index) {
    if (!regions_[index].active) return;
    regions_[index].active = false;
    std::vector<ActorSerial> created = std::move(regions_[index].created);
    regions_[index].created.clear();
    for (ActorSerial serial : created) {
        forgetRegion(serial, index);
        Actor *a = actor(serial);
        if (a && a->regions.empty() && a->active && !a->inView) deleteActor(*a);
    }
}

void ActorModel::checkRegions() {
    Actor *view = actor(services_->viewActor());
    if (!view || !view->node) return;
    int32_t x = view->node->localX(), y = view->node->localY();
    if (regionsChecked_ && x == lastViewX_ && y == lastViewY_) return;
    Rect seen = boxOf(x, y, services_->screenWidth(), services_->screenHeight());
    if (view->boxWidth > 0 && view->boxHeight > 0) seen = boxOf(x, y, view->boxWidth, view->boxHeight);
    for (size_t i = 0; i < regions_.size(); ++i) {
        if (!regions_[i].box.intersects(seen)) {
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
    for (size_t i = 0; i < regions_.size(); ++i) {
        for (ActorSerial serial : regions_[i].created) forgetRegion(serial, i);
        regions_[i].created.clear();
        regions_[i].active = false;
    }
    currentRegion_ = -1;
    regionsChecked_ = false;
    std::erase_if(regions_, [](const ActivationRegion &r) { return r.isDefault; });
}

// The game is unloaded: every actor but the world root is gone, and so is what they shared by name,
// so a game loaded next never finds the event sets of this one.
void ActorModel::clearRegions() {
    releaseRegions();
    regions_.clear();
    for (const auto &[serial, a] : actors_) {
        if (a->eventSet) behaviour_->releaseEventSet(*a);
    }
    behaviour_->eventSets().clear();
}

}  // namespace tessary
