// Building an actor from its stored record: parent by name, construction, the stored fields, the
// clone index the record keeps, and the loaded tables.
#include <algorithm>
#include <climits>

#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "data/game_file_format.h"
#include "game/game_services.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

namespace af = actor_format;

// Values above INT32_MAX saturate, so 0x80000000 becomes 2147483647 instead of turning negative.
int32_t saturated(uint32_t v) { return v > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(v); }

// Tile coordinates are held within plus or minus TreeNode::kMaxCoordinate.
int32_t clampedCoordinate(int32_t v) { return std::clamp(v, -TreeNode::kMaxCoordinate, TreeNode::kMaxCoordinate); }

}  // namespace

ActorSerial ActorModel::readStoredActor(GuardedReadStream &in, uint32_t formatVersion) {
    Actor *a = readActor(in, formatVersion);
    return a ? a->serial : kNoActor;
}

Actor *ActorModel::resolveParent(const StoredActorRecord &record) {
    const RtString &name = record.parentName;
    // There is no parent for an empty name, for "Axis", or for the actor's own name.
    if (name.empty() || name == "Axis" || name == record.name) return nullptr;
    // A parent that is itself waiting for this record would read it again, and so on for ever.
    if (std::find(readingNames_.begin(), readingNames_.end(), name.str()) != readingNames_.end()) return nullptr;
    return actor(services_->findActor(name, false, false, true));
}

Actor *ActorModel::readActor(GuardedReadStream &in, uint32_t version) {
    StoredActorRecord record;
    if (!readStoredActorNames(in, record)) return nullptr;
    // This record's name is on the stack only while its parent is being looked up.
    readingNames_.push_back(record.name.str());
    Actor *parent = resolveParent(record);
    readingNames_.pop_back();

    Actor *view = actor(services_->viewActor());
    // An existing view actor is reused only for a record named "view". It is then neither
    // constructed nor deleted if the fields fail to read.
    bool reuseView = record.name == "view" && view && view->isView;
    // The flag is set only around reading the shape and constructing the actor, and it is cleared
    // on both the failure and the success path.
    storedCloneIndexes_ = version >= af::kCloneIndex;
    if (!readStoredActorShape(in, version, record)) {
        storedCloneIndexes_ = false;
        return nullptr;
    }
    Actor *a = view;
    if (!reuseView) {
        ActorShape shape{parent ? parent->serial : kNoActor, saturated(record.width), saturated(record.height), false,
                         record.name};
        a = construct(record.name, ActorKind(record.effectiveKind()), shape);
        completeFromGameFile(*a);
    }
    storedCloneIndexes_ = false;
    if (record.canvas) {
        a->canvasPixels = std::move(record.canvas);
        applyCanvasPixels(*a);
    }

    // A failure after construction deletes the new actor; a reused view is kept.
    if (!readStoredActorFields(in, version, record)) {
        if (!reuseView) deleteActor(*a);
        return nullptr;
    }
    // The order is fields, then the clone index, then the shadow copy, so the shadow holds the
    // stored state.
    applyStoredFields(*a, record, version);
    settleStoredCloneIndex(*a, record, version);
    copyToShadow(*a);

    // The actor is placed at the stored path origin, where its path walk starts.
    setPosition(*a, double(a->pathOriginX), double(a->pathOriginY));
    a->eventSetName = record.name;
    // The event set is the one under the actor's own record name.
    behaviour_->attachEventSet(*a);
    if (a->isRegionKind())
        setBox(*a, a->pathOriginX, a->pathOriginY, saturated(record.width), saturated(record.height));
    return a;
}

void ActorModel::applyStoredAnimations(Actor &a, const StoredActorRecord &record) {
    // The game frame rate, clamped to 0..65535, stands in for an animation stored with rate 0;
    // sequences keep their stored rate even when it is 0.
    uint16_t defaultRate = uint16_t(std::clamp(services_->settings().frameRate, 0, 0xFFFF));
    for (const StoredAnimation &stored : record.animations) {
        if (stored.isSequence) {
            AnimationSequence sequence;
            sequence.sourceAnimation = stored.imageFile;
            sequence.name = stored.name;
            sequence.frames = stored.frames;
            sequence.frameRate = stored.frameRate;
            addSequence(a, sequence);
            continue;
        }
        AnimationDefinition d{stored.name,
                              stored.imageFile,
                              stored.framesAcross,
                              stored.framesDown,
                              stored.gridA,
                              stored.gridB,
                              stored.frameRate ? stored.frameRate : defaultRate};
        addAnimation(a, d, false);
    }
    // The initial animation is selected only after every animation has been added.
    if (!record.initialAnimation.empty()) selectAnimation(a, record.initialAnimation, false);
}

void ActorModel::applyStoredTiles(Actor &a, const StoredTileSet &stored) {
    // Any previous tile set is deleted before the stored one is built.
    deleteTiles(a);
    auto tiles = std::make_unique<TileSet>();
    tiles->name = stored.name;
    std::copy(std::begin(stored.settings), std::end(stored.settings), tiles->settings);
    tiles->animationNames = stored.animationNames;
    for (const StoredTile &tile : stored.tiles) {
        ActorTile placed{tile, nullptr};
        // A tile naming an animation the set does not list is left out.
        if (tile.animationIndex >= tiles->animationNames.size()) continue;
        // Tree nodes are made only when the actor has a sprite and a node; otherwise the tile is
        // still kept, with a null node.
        if (a.sprite && a.node) {
            auto node = std::make_unique<SpriteNode>(a.sprite, &a);
            node->setAction(tiles->animationNames[tile.animationIndex]);
            node->setFrame(tile.frame);
            node->setPosition(clampedCoordinate(tile.x), clampedCoordinate(tile.y));
            placed.node = tree_->add(a.node, std::move(node));
        }
        tiles->tiles.push_back(placed);
    }
    a.tiles = std::move(tiles);
}

void ActorModel::applyStoredFields(Actor &a, const StoredActorRecord &r, uint32_t version) {
    applyStoredAnimations(a, r);
    a.pathXDirection = r.pathXDirection;
    a.pathYDirection = r.pathYDirection;
    a.pathOriginX = r.originX;
    a.pathOriginY = r.originY;
    a.collisionEnabled = r.collisionEnabled;
    a.animationDirectionForward = r.animationForward;
    a.createAtStartup = r.createAtStartup;
    a.cursor = CursorSpec{r.cursor.image, r.cursor.framesAcross, r.cursor.framesDown,
                          r.cursor.hotX,  r.cursor.hotY,         r.cursor.set};
    a.pathXName = r.pathXName;
    a.pathYName = r.pathYName;
    // The walk starts at the stored start position: the paths are attached, the origin stays.
    if (!r.pathXName.empty()) a.paths.x = pathByName(r.pathXName);
    if (!r.pathYName.empty()) a.paths.y = pathByName(r.pathYName);
    if (r.text) setText(a, TextObject{r.text->text, r.text->fontName, r.text->fontA, r.text->fontB});

    int32_t depth = saturated(r.zDepth);
    // Old files at the default depth are given distinct depths: with the counter at 4, the actor
    // gets the default depth plus 4 and the counter becomes 5.
    if (version <= af::kLastOldDepth && r.zDepth == af::kOldDefaultDepth) {
        depth = af::kOldDefaultDepth + services_->nextDepth();
        services_->setNextDepth(services_->nextDepth() + 1);
    }
    setZDepth(a, depth);
    // Opacity 255 gives transparency 0, and opacity 0 gives transparency 1.
    a.transparency = (255 - r.opacity) / 255.0;
    setTransparency(a, a.transparency);
    if (r.tiles) applyStoredTiles(a, *r.tiles);
    if (r.tileMode) {
        setTileMode(a, r.tileMode);
        // Tile mode turns collision off, overriding the stored collision flag.
        a.collisionEnabled = 0;
    }
    a.sendersExpected = saturated(r.sendersExpected);
    a.editorByte = r.editorByte;
}

void ActorModel::settleStoredCloneIndex(Actor &a, const StoredActorRecord &r, uint32_t version) {
    // Files older than the clone-index version keep the index set at construction.
    if (version < af::kCloneIndex) return;
    int32_t index = saturated(r.cloneIndex);
    ActorRegistry &registry = services_->actors();
    auto taken = [&](int32_t wanted) {
        const std::vector<ActorSerial> *named = registry.actorsNamed(a.name);
        if (!named) return false;
        for (ActorSerial other : *named) {
            Actor *o = actor(other);
            if (o && o != &a && o->cloneIndex == wanted) return true;
        }
        return false;
    };
    if (version <= game_format::kLastSequential) {
        // In sequential-layout files, an index already held by another actor of the same name
        // moves on to the name's counter plus one. For example, 0 taken with the counter at 2
        // gives 3. At INT32_MAX it stops, leaving the duplicate.
        while (taken(index)) {
            int32_t &counter = cloneCounters_[a.name.str()];
            if (counter == INT32_MAX) break;
            index = ++counter;
        }
    }
    // Outside game mode the counter starts at this index for a new name and is otherwise raised to
    // at least it.
    if (!services_->gameMode()) {
        auto [entry, created] = cloneCounters_.try_emplace(a.name.str(), index);
        if (!created) entry->second = std::max(entry->second, index);
    }
    RtString constructedName = a.cloneName;
    setCloneIndex(a, index);
    // When the clone name changes, the loaded entry under the constructed name is removed; an
    // inactive actor is registered again under its new clone name and under its base name.
    if (index != 0 && constructedName != a.cloneName) {
        registry.eraseLoaded(constructedName, a.serial);
        if (!a.active) {
            registry.setLoaded(a.cloneName, a.serial);
            registry.setLoaded(a.name, a.serial);
        }
    }
}

}  // namespace tessary
