/*
 * Builds the actor model's wiring and its lookups by serial. attach creates the behaviour, input
 * and collision parts and picks the engine's tree and archive, or the model's own when no engine
 * is running. The runtime's by-serial entry points resolve the serial and forward to the Actor&
 * members, doing nothing for an unknown serial. Path and event-set records are read through the
 * path table and the behaviour's event sets, with the container stream locked while indexed paths
 * are read.
 */
#include "actors/actor_model.h"

#include <algorithm>

#include "actors/actor_behaviour.h"
#include "actors/actor_input.h"
#include "actors/game_file_path_source.h"
#include "actors/timer_scheduler.h"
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

// Must run before any member that dereferences services_, behaviour_, input_ or tree_. behaviour_
// is built before the timer scheduler takes its timer events.
void ActorModel::attach(GameServices &services) {
    services_ = &services;
    behaviour_ = std::make_unique<ActorBehaviour>(*this);
    input_ = std::make_unique<ActorInput>(*this);
    collisions_ = std::make_unique<CollisionPass>(*this);
    services.timerScheduler().setEvents(&behaviour_->timerEvents());
    // With an engine, ownResources_ stays empty, so resources() answers with the engine's archive.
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
    // The model's own archive, set only when attach found no engine, comes first.
    if (!ownResources_) {
        if (SpriteEngine *engine = SpriteEngine::current()) return *engine->archive();
    }
    return *ownResources_;
}

Actor *ActorModel::actor(ActorSerial serial) const {
    // Unknown serials give null.
    Actor *const *found = actorIndex_.find(serial);
    return found ? *found : nullptr;
}

Actor *ActorModel::actorNamed(const RtString &name) const {
    const std::vector<ActorSerial> *list = services_->actors().actorsNamed(name);
    // Several actors may share a name; the last serial in the registry's list wins. It is null
    // when there is no list or the list is empty.
    return list && !list->empty() ? actor(list->back()) : nullptr;
}

// ---- The runtime's view -------------------------------------------------------------------------

void ActorModel::destroyActor(ActorSerial serial) {
    // An unknown serial is ignored, as in every forwarding member below.
    if (Actor *a = actor(serial)) deleteActor(*a);
}

bool ActorModel::isActive(ActorSerial serial) {
    Actor *a = actor(serial);
    // False for an unknown serial.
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
    // The flag becomes one of the two visibility states.
    if (Actor *a = actor(serial)) setVisibility(*a, visible ? VisibilityEnable : VisibilityDisable);
}

TreeNode *ActorModel::node(ActorSerial serial) {
    Actor *a = actor(serial);
    return a ? a->node : nullptr;
}

ActorSerial ActorModel::parent(ActorSerial serial) {
    Actor *a = actor(serial);
    // kNoActor both for an unknown actor and for one without a parent.
    return a ? a->parent : kNoActor;
}

RtString ActorModel::cloneName(ActorSerial serial) {
    Actor *a = actor(serial);
    return a ? a->cloneName : RtString();
}

void ActorModel::setPosition(ActorSerial serial, double x, double y) {
    if (Actor *a = actor(serial)) setPosition(*a, x, y);
}

// ---- Frame steps that belong to the actor itself ------------------------------------------------

void ActorModel::saveAnteriorPosition(ActorSerial serial) {
    Actor *a = actor(serial);
    if (!a) return;
    // Snapshots the script record's position, path position and frame, and marks the snapshot
    // valid.
    const ScriptActorRecord &v = a->vars();
    a->anteriorX = v.x;
    a->anteriorY = v.y;
    a->anteriorPathX = v.pathxpos;
    a->anteriorPathY = v.pathypos;
    // The animation position is truncated to a whole frame.
    a->anteriorFrame = int32_t(v.animpos);
    a->anteriorValid = 1;
}

void ActorModel::raiseViewCreation(ActorSerial serial) {
    if (Actor *view = actor(serial)) behaviour_->raiseCreate(*view);
}

void ActorModel::showCursor(int x, int y) {
    SpriteEngine *engine = SpriteEngine::current();
    // Without an engine there is no cursor to update.
    if (!engine) return;
    Actor *hovered = actor(input_->hovered());
    // No hovered actor, or one without a cursor, leaves the cursor null.
    const CursorSpec *cursor = hovered ? cursorFor(*hovered) : nullptr;
    // Without a cursor of the hovered actor the system cursor shows.
    engine->updateCursor(cursor ? &cursor->image : nullptr, false, x, y);
}

// ---- Records the sequential layout holds in place ----------------------------------------------

bool ActorModel::readPathRecord(GuardedReadStream &in, uint32_t) { return readPathInto(paths_, in); }

bool ActorModel::readEventSetRecord(GuardedReadStream &in, uint32_t formatVersion) {
    // The format version is passed on so the event sets can read older layouts.
    return behaviour_->eventSets().readRecord(in, formatVersion);
}

void ActorModel::loadIndexedPaths() {
    // Embedded music reads the same container stream from the audio thread.
    auto containerLock = lockContainerStream();
    // Path records are found through the game's indexes and read from the game stream.
    GameFilePathSource source(services_->indexes(), services_->gameStream());
    // The message is set only when SDL holds no error yet, so an earlier, more specific error
    // survives.
    if (!paths_.loadAll(source) && SDL_GetError()[0] == 0) SDL_SetError("A path record cannot be read");
}

void ActorModel::destroyPaths() { paths_.clear(); }

std::shared_ptr<const MotionPath> ActorModel::pathByName(const RtString &name) {
    // The lock is held because a path not loaded yet is read from the container through the
    // source.
    auto containerLock = lockContainerStream();
    GameFilePathSource source(services_->indexes(), services_->gameStream());
    return paths_.pathByName(name, &source);
}

}  // namespace tessary
