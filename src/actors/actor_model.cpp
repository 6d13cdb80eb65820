#include "actors/actor_model.h"

#include <algorithm>

#include "actors/game_file_path_source.h"
#include "data/embedded_file.h"
#include "data/resource_archive.h"
#include "game/game_services.h"
#include "game/script_system.h"
#include "render/image_tree.h"
#include "render/region_node.h"
#include "render/sprite_engine.h"
#include "render/sprite_node.h"

namespace tessary {

ActorModel::ActorModel() = default;

// The runtime deletes every actor, the axis last, before its systems go.
ActorModel::~ActorModel() = default;

void ActorModel::attach(GameServices &services) {
    services_ = &services;
    if (SpriteEngine *engine = SpriteEngine::current()) {
        tree_ = engine->tree();
        return;
    }
    // Without a window (tools, tests) actors still get a tree and a resource store of their own.
    ownTree_ = std::make_unique<ImageTree>();
    ownResources_ = std::make_unique<ResourceArchive>();
    tree_ = ownTree_.get();
}

ResourceArchive &ActorModel::resources() const {
    if (!ownResources_) {
        if (SpriteEngine *engine = SpriteEngine::current()) return *engine->archive();
    }
    return *ownResources_;
}

Actor *ActorModel::actor(ActorSerial serial) const {
    auto found = actors_.find(serial);
    return found == actors_.end() ? nullptr : found->second.get();
}

Actor *ActorModel::actorNamed(const RtString &name) const {
    const std::vector<ActorSerial> *list = services_->actors().actorsNamed(name);
    return list && !list->empty() ? actor(list->back()) : nullptr;
}

// ---- The runtime's view -------------------------------------------------------------------------

void ActorModel::destroyActor(ActorSerial serial) {
    if (Actor *a = actor(serial)) deleteActor(*a);
}

bool ActorModel::isActive(ActorSerial serial) {
    Actor *a = actor(serial);
    return a && a->active;
}

bool ActorModel::createAtStartup(ActorSerial serial) {
    Actor *a = actor(serial);
    return a && a->createAtStartup;
}

void ActorModel::activate(ActorSerial serial) {
    if (Actor *a = actor(serial)) activate(*a);
}

void ActorModel::setVisible(ActorSerial serial, bool visible) {
    if (Actor *a = actor(serial)) setVisibility(*a, visible ? VisibilityEnable : VisibilityDisable);
}

TreeNode *ActorModel::node(ActorSerial serial) {
    Actor *a = actor(serial);
    return a ? a->node : nullptr;
}

ActorSerial ActorModel::parent(ActorSerial serial) {
    Actor *a = actor(serial);
    return a ? a->parent : kNoActor;
}

void ActorModel::setPosition(ActorSerial serial, double x, double y) {
    if (Actor *a = actor(serial)) setPosition(*a, x, y);
}

// ---- Frame steps that belong to the actor itself ------------------------------------------------

void ActorModel::updateActor(ActorSerial serial) {
    Actor *a = actor(serial);
    if (!a || !a->active || !a->processedPerFrame || !a->isKind(ActorKind::animated)) return;
    if (a->framesToAnimate == 0) return;
    bool finished = stepAnimation(*a);
    if (a->framesToAnimate > 0) --a->framesToAnimate;
    if (finished && animationFinish_) animationFinish_(*a);
}

void ActorModel::saveAnteriorPosition(ActorSerial serial) {
    Actor *a = actor(serial);
    if (!a) return;
    const ScriptActorRecord &v = a->vars();
    a->anteriorX = v.x;
    a->anteriorY = v.y;
    a->anteriorPathX = v.pathxpos;
    a->anteriorPathY = v.pathypos;
    a->anteriorFrame = int32_t(v.animpos);
    a->anteriorValid = 1;
}

void ActorModel::showCursor(int x, int y) {
    // Which actor is under the mouse is input's business; without it the system cursor shows.
    if (SpriteEngine *engine = SpriteEngine::current()) engine->updateCursor(nullptr, false, x, y);
}

// ---- Records the sequential layout holds in place ----------------------------------------------

bool ActorModel::readPathRecord(GuardedReadStream &in, uint32_t) { return readPathInto(paths_, in); }

bool ActorModel::readEventSetRecord(GuardedReadStream &in, uint32_t) {
    in.fail("Event set records cannot be read");
    return false;
}

void ActorModel::loadIndexedPaths() {
    // Embedded music reads the same container stream from the audio thread.
    auto containerLock = lockContainerStream();
    GameFilePathSource source(services_->indexes(), services_->gameStream());
    if (!paths_.loadAll(source) && SDL_GetError()[0] == 0) SDL_SetError("A path record cannot be read");
}

void ActorModel::destroyPaths() { paths_.clear(); }

std::shared_ptr<const MotionPath> ActorModel::pathByName(const RtString &name) {
    auto containerLock = lockContainerStream();
    GameFilePathSource source(services_->indexes(), services_->gameStream());
    return paths_.pathByName(name, &source);
}

// ---- The least activation regions: every member starts at the first check of a game's run ------

void ActorModel::loadRegions(const std::vector<RegionRecord> &regions) {
    regionKeys_.clear();
    for (const RegionRecord &region : regions)
        regionKeys_.insert(regionKeys_.end(), region.memberKeys.begin(), region.memberKeys.end());
}

void ActorModel::makeDefaultRegion(const std::vector<RtString> &memberKeys) {
    defaultRegionKeys_ = memberKeys;
    hasDefaultRegion_ = true;
}

void ActorModel::checkRegions() {
    if (regionsStarted_) return;
    regionsStarted_ = true;
    // Lookups made while a region starts its members start the actors that are due.
    activatingRegion_ = true;
    std::vector<RtString> keys = hasDefaultRegion_ ? defaultRegionKeys_ : regionKeys_;
    for (const RtString &key : keys) services_->findActor(key, false, false, true);
    activatingRegion_ = false;
}

void ActorModel::releaseRegions() {
    regionsStarted_ = false;
    hasDefaultRegion_ = false;
    defaultRegionKeys_.clear();
}

void ActorModel::clearRegions() {
    releaseRegions();
    regionKeys_.clear();
}

}  // namespace tessary
