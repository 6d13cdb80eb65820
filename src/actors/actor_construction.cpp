// Building actors: records, node by kind, clone index, registration; the axis, the view and copies.
#include <cstdio>
#include <cstring>

#include "actors/actor_model.h"
#include "data/resource_archive.h"
#include "game/game_services.h"
#include "game/script_system.h"
#include "render/canvas_node.h"
#include "render/canvas_resource.h"
#include "render/image_tree.h"
#include "render/region_node.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

// Square box sides: every region node starts at kDefaultBox, region kinds are resized to
// kRegionBox and the axis to kAxisBox.
constexpr int32_t kDefaultBox = 100;
constexpr int32_t kRegionBox = 200;
constexpr int32_t kAxisBox = 1000;
constexpr int32_t kRegionTolerance = 3;
const char *const kRegionCursor = "volpcursorMao.bmp";

}  // namespace

std::unique_ptr<Actor> ActorModel::makeActor(const RtString &name, ActorKind kind) {
    // Each actor takes a fresh serial from the registry when it is made.
    return std::make_unique<Actor>(services_->actors().newSerial(), name, kind);
}

// Two records per actor, the live variables and a shadow copy, both normally taken from the script
// system's record memory.
void ActorModel::allocateRecords(Actor &actor) {
    ActorRecordMemory *memory = &services_->scriptSystem().actorRecordMemory();
    actor.variables = memory->allocate();
    actor.shadowVariables = memory->allocate();
    // If either allocation fails, any record that did succeed goes back, and both are taken from
    // one function-static heap store instead. The actor then never holds records from two stores,
    // and recordMemory names the store to release into.
    if (!actor.variables.record || !actor.shadowVariables.record) {
        // Script memory exhausted: the actor still needs somewhere to keep its variables.
        if (actor.variables.record) memory->release(actor.variables);
        if (actor.shadowVariables.record) memory->release(actor.shadowVariables);
        static HeapActorRecordMemory heap;
        memory = &heap;
        actor.variables = heap.allocate();
        actor.shadowVariables = heap.allocate();
    }
    actor.recordMemory = memory;
    ScriptActorRecord &v = actor.vars();
    copyToField(v.name, sizeof v.name, actor.name.c_str());
    // kNotPlaced marks an actor that was never positioned (createCopy reads it as 0); the angle is
    // marked never computed and -1 means no animation.
    v.x = kNotPlaced;
    v.y = kNotPlaced;
    v.angle = kAngleNeverComputed;
    v.animindex = -1;
}

TreeNode *ActorModel::parentNodeFor(const Actor &actor) const {
    // Parent node order: the parent actor's node, else the axis node unless this actor is the
    // axis, else the main root.
    if (Actor *p = this->actor(actor.parent); p && p->node) return p->node;
    if (Actor *axis = this->actor(axis_); axis && axis->node && axis->serial != actor.serial) return axis->node;
    return tree_->mainRoot();
}

void ActorModel::attachNode(Actor &actor, std::unique_ptr<TreeNode> node, TreeNode *parentNode) {
    // addNode may return null; the actor's node then stays null and no state is applied.
    node->setOwner(&actor);
    actor.node = tree_->addNode(parentNode, std::move(node));
    if (actor.node) applyNodeState(actor);
}

// A node made after the actor asked for colours, depth or visibility takes them on.
void ActorModel::applyNodeState(Actor &actor) {
    if (!actor.node) return;
    actor.node->setColorTransform(actor.color);
    actor.node->setVisible(actor.visibility);
    // Tile mode is applied only to sprite nodes and only when it is non-zero.
    if (SpriteNode *sprite = actor.node->asSprite(); sprite && actor.tileMode) sprite->setTileMode(actor.tileMode);
}

int32_t ActorModel::nextDepthFor(const Actor &actor) {
    // Depth is kNodeDepthBase plus the services' counter. The counter advances only outside game
    // mode for actors under the axis or unparented: with the counter at 7, the depth is
    // kNodeDepthBase+7 and the counter becomes 8. Otherwise the next actor gets the same depth.
    int32_t depth = kNodeDepthBase + services_->nextDepth();
    // Actors placed in the world while the game is not running each get a depth of their own.
    if ((actor.parent == axis_ || actor.parent == kNoActor) && !services_->gameMode())
        services_->setNextDepth(services_->nextDepth() + 1);
    return depth;
}

void ActorModel::createRegionNode(Actor &actor, TreeNode *parentNode) {
    auto region = std::make_unique<RegionNode>(kDefaultBox, kDefaultBox);
    RegionNode *raw = region.get();
    attachNode(actor, std::move(region), parentNode);
    actor.boxWidth = kDefaultBox;
    actor.boxHeight = kDefaultBox;
    // The view covers the screen at kViewDepth, with its path origin at minus half the screen: an
    // 800×600 screen gives (-400,-300). It becomes the services' view actor.
    if (actor.isKind(ActorKind::view)) {
        actor.isView = 1;
        int32_t w = services_->screenWidth(), h = services_->screenHeight();
        raw->setSize(w, h);
        actor.boxWidth = w;
        actor.boxHeight = h;
        raw->setDepth(kViewDepth);
        actor.zDepth = kViewDepth;
        actor.pathOriginX = -w / 2;
        actor.pathOriginY = -h / 2;
        setPosition(actor, double(actor.pathOriginX), double(actor.pathOriginY));
        services_->setViewActor(actor.serial);
    } else if (actor.isRegionKind()) {
        raw->setSize(kRegionBox, kRegionBox);
        actor.boxWidth = kRegionBox;
        actor.boxHeight = kRegionBox;
        raw->setDepth(kRegionDepth);
        actor.zDepth = kRegionDepth;
        raw->setBorderTolerance(kRegionTolerance);
        raw->setOutline(actor.isKind(ActorKind::outlinedRegion));
        actor.minimumBox = kRegionMinimumBox;
        setTransparency(actor, 0);
        actor.cursor = CursorSpec{RtString(kRegionCursor), 1, 1, 7, 0, 0};
    }
}

void ActorModel::createNode(Actor &actor, const ActorShape &shape) {
    TreeNode *parentNode = parentNodeFor(actor);
    switch (actor.kind) {
    case ActorKind::animated: {
        // Every actor of a name shares one sprite resource; its node comes with the first animation.
        SpriteResource *sprite = resources().findSprite(actor.name);
        if (!sprite) {
            Resource *added = resources().addResource(std::make_unique<SpriteResource>(actor.name));
            sprite = added ? added->asSprite() : nullptr;
        }
        actor.sprite = sprite;
        if (sprite) ++sprite->useCount;
        break;
    }
    case ActorKind::canvas: {
        // Every actor of a name shares one canvas; a new one is transparent where nothing is drawn.
        CanvasResource *canvas = resources().findCanvas(actor.name);
        if (!canvas) {
            Resource *added = resources().addResource(makeActorCanvas(actor.name, shape.width, shape.height));
            canvas = added ? added->asCanvas() : nullptr;
        }
        actor.canvas = canvas;
        if (canvas) ++canvas->useCount;
        // The box follows the canvas pixels and is 0×0 when the canvas could not be added; the
        // node is attached either way.
        actor.boxWidth = canvas ? canvas->pixels().width() : 0;
        actor.boxHeight = canvas ? canvas->pixels().height() : 0;
        attachNode(actor, std::make_unique<CanvasNode>(canvas, &actor), parentNode);
        // Editor-only canvases keep the node's default depth. The others take base plus counter
        // without advancing the counter, unlike nextDepthFor.
        if (!shape.editorOnly && actor.node) {
            actor.zDepth = kNodeDepthBase + services_->nextDepth();
            actor.node->setDepth(actor.zDepth);
        }
        break;
    }
    default: createRegionNode(actor, parentNode); break;
    }
}

int32_t ActorModel::nextCloneIndex(const RtString &name) {
    auto [entry, created] = cloneCounters_.try_emplace(name.str(), 0);
    // The first call for a name stores and returns 0, and each later call counts up: .0, .1, .2.
    // At INT32_MAX the count stays put, so later clones repeat that index.
    if (created) return 0;
    // Counting up keeps every clone name of the name different; a stored index may already be at
    // the top, where the count stays.
    if (entry->second < INT32_MAX) ++entry->second;
    return entry->second;
}

void ActorModel::setCloneIndex(Actor &actor, int32_t index) {
    actor.cloneIndex = index;
    char text[64];
    // The clone name is the name, a dot and the index, so "Ship" with index 3 becomes "Ship.3".
    // The script record gets the same text, cut to its field size by copyToField.
    std::snprintf(text, sizeof text, ".%ld", long(index));
    actor.cloneName = actor.name + text;
    ScriptActorRecord &v = actor.vars();
    v.cloneindex = index;
    copyToField(v.clonename, sizeof v.clonename, actor.cloneName.c_str());
}

void ActorModel::assignCloneIndex(Actor &actor) {
    // Counting happens only outside game mode and when stored clone indexes are not in use;
    // otherwise the index is 0.
    bool counted = !services_->gameMode() && !storedCloneIndexes_;
    setCloneIndex(actor, counted ? nextCloneIndex(actor.name) : 0);
}

Actor *ActorModel::construct(const RtString &name, ActorKind kind, const ActorShape &shape) {
    std::unique_ptr<Actor> owned = makeActor(name, kind);
    Actor &actor = *owned;
    // The order matters. The actor must be stored before anything looks it up by serial, and
    // records must exist before copyToField and setCloneIndex write them. The parent comes before
    // createNode, which picks the parent node from it, and the node before refreshVariables reads
    // screen positions.
    actors_.emplace(actor.serial, std::move(owned));
    *actorIndex_.insert(actor.serial).first = &actor;
    allocateRecords(actor);
    actor.editorOnly = shape.editorOnly;
    actor.eventSetName = shape.eventSetName;
    // Every new actor counts as inactive under its name; deletion takes it off only if it is still
    // inactive.
    ++inactiveByName_[actor.name.str()];
    // Without a given parent an actor goes under the axis, except editor-only actors, which stay
    // unparented.
    assignParent(actor, shape.parent == kNoActor && !shape.editorOnly ? axis_ : shape.parent);
    createNode(actor, shape);
    // The view never collides; every other kind starts with collisions on.
    actor.collisionEnabled = actor.isView ? 0 : 1;
    assignCloneIndex(actor);

    ActorRegistry &registry = services_->actors();
    registry.addActor(actor.serial, actor.name, &actor);
    // Both the clone name and the plain name are marked loaded with this serial.
    registry.setLoaded(actor.cloneName, actor.serial);
    registry.setLoaded(actor.name, actor.serial);
    if (services_->gameMode()) refreshVariables(actor);
    // The shadow starts as a byte copy of the variables; useAnimationTable then hands the actor
    // its name's shared table.
    copyToShadow(actor);
    useAnimationTable(actor);
    return &actor;
}

void ActorModel::completeFromGameFile(Actor &actor) {
    // Game-file actors get "icon" and "text" animations, and non-view ones move to the origin with
    // a zero path origin. The definedInGameFile flag then changes targetOf's masks and the mouse
    // handling in ActorBehaviour.
    addAnimation(actor, AnimationDefinition{RtString("icon"), RtString("volpiconActor.gif"), 1, 1, 0, 0, 0}, false);
    addAnimation(actor, AnimationDefinition{RtString("text"), RtString("volpiconText.bmp"), 1, 1, 0, 0, 0}, false);
    if (!actor.isKind(ActorKind::view)) {
        actor.pathOriginX = 0;
        actor.pathOriginY = 0;
        setPosition(actor, 0, 0);
    }
    actor.definedInGameFile = 1;
}

void ActorModel::copyToShadow(Actor &actor) {
    // Copies recordSize bytes, taken from the store the records came from, which may be the heap
    // fallback.
    uint32_t size = actor.recordMemory->recordSize();
    std::memcpy(actor.shadowVariables.record, actor.variables.record, size);
}

void ActorModel::useAnimationTable(Actor &actor) {
    // One animation table per name is shared by all its actors; users counts them, so deletion
    // erases the table with its last user.
    std::shared_ptr<AnimationTable> &table = animationTables_[actor.name.str()];
    if (!table) table = std::make_shared<AnimationTable>();
    ++table->users;
    actor.animations = table;
}

// What scripts read of an actor made during play, as before a script runs.
void ActorModel::refreshVariables(Actor &actor) {
    ScriptActorRecord &v = actor.vars();
    if (actor.node) {
        v.xscreen = actor.node->screenX();
        v.yscreen = actor.node->screenY();
    }
    refreshSize(actor);
}

void ActorModel::refreshSize(Actor &actor) {
    ScriptActorRecord &v = actor.vars();
    v.width = width(actor);
    v.height = height(actor);
}

// ---- The world's fixed actors -------------------------------------------------------------------

ActorSerial ActorModel::createAxis() {
    Actor *axis = construct(RtString("Axis"), ActorKind::axis, ActorShape{});
    axis_ = axis->serial;
    // The axis kind is neither animated nor canvas, so createNode gave it a RegionNode, which the
    // cast relies on.
    if (RegionNode *box = static_cast<RegionNode *>(axis->node)) {
        box->setSize(kAxisBox, kAxisBox);
        axis->boxWidth = kAxisBox;
        axis->boxHeight = kAxisBox;
        box->setDepth(0);
        axis->zDepth = 0;
        // The editing tool's layer for activation links: it shows nothing and is never hit.
        auto links = std::make_unique<RegionNode>(kAxisBox, kAxisBox);
        links->setName(RtString("tsyActivationEventsCanvas"));
        links->setOutline(true);
        // The links layer's shape test always fails, so hit tests never land on it.
        links->setShapeTest([](int32_t, int32_t) { return false; });
        TreeNode *added = tree_->addNode(box, std::move(links));
        if (added) added->setDepth(kRegionDepth);
    }
    setTransparency(*axis, 0);
    // Outside game mode this puts the axis at the middle of the screen.
    screenResized(axis_, services_->screenWidth(), services_->screenHeight());
    return axis_;
}

ActorSerial ActorModel::createView() {
    Actor *view = construct(RtString("view"), ActorKind::view, ActorShape{});
    return view->serial;
}

void ActorModel::applySettings(ActorSerial axis, ActorSerial view, const GameSettings &settings) {
    // The grid size is stored in every case; only the view, when it exists and has a node, takes
    // the settings as its box and script size.
    gridWidth_ = settings.width;
    gridHeight_ = settings.height;
    (void)axis;
    Actor *v = actor(view);
    if (!v || !v->node) return;
    static_cast<RegionNode *>(v->node)->setSize(settings.width, settings.height);
    v->boxWidth = settings.width;
    v->boxHeight = settings.height;
    refreshSize(*v);
}

void ActorModel::screenResized(ActorSerial axis, int width, int height) {
    Actor *a = actor(axis);
    // While a game runs, scrolling places the world root every frame.
    if (!a || services_->gameMode()) return;
    // Whole pixels: the world root sits at the middle of the screen, rounded down.
    int32_t half[2] = {width / 2, height / 2};
    setPosition(*a, double(half[0]), double(half[1]));
}

ActorSerial ActorModel::createCopy(ActorSerial modelSerial) {
    Actor *model = actor(modelSerial);
    // An unknown serial or the view gives kNoActor; the view is never copied.
    if (!model || model->isView) return kNoActor;
    // The copy takes the model's parent, box and set name and is never editor-only.
    ActorShape shape{model->parent, model->boxWidth, model->boxHeight, false, model->eventSetName};
    Actor &copy = *construct(model->name, model->kind, shape);
    copy.definedInGameFile = 0;
    // A plain animation is added to the copy as it is; for a sequence, the source animation is
    // added. Then the model's animation name is selected on the copy.
    if (!model->animationName.empty()) {
        if (AnimationEntry *entry = model->animations->find(model->animationName); entry && !entry->isSequence)
            addAnimation(copy, entry->plain, false);
        else if (AnimationEntry *source = entry ? model->animations->find(entry->sequence.sourceAnimation) : nullptr)
            addAnimation(copy, source->plain, false);
        selectAnimation(copy, model->animationName, false);
    }
    if (model->text) setText(copy, model->text);
    const ScriptActorRecord &mv = model->vars();
    // Coordinates the model never placed become 0.
    setPosition(copy, mv.x == kNotPlaced ? 0 : mv.x, mv.y == kNotPlaced ? 0 : mv.y);
    copy.pathOriginX = model->pathOriginX;
    copy.pathOriginY = model->pathOriginY;
    copy.pathXName = model->pathXName;
    copy.pathYName = model->pathYName;
    copy.paths = model->paths;
    setZDepth(copy, model->zDepth);
    setTransparency(copy, model->transparency);
    copy.cursor = model->cursor;
    copy.createAtStartup = model->createAtStartup;
    copy.sendersExpected = model->sendersExpected;
    copy.editorByte = model->editorByte;
    // The tiles are rebuilt on the copy from a stored description of the model's tiles.
    if (model->tiles) {
        StoredTileSet stored;
        stored.name = model->tiles->name;
        std::copy(std::begin(model->tiles->settings), std::end(model->tiles->settings), stored.settings);
        stored.animationNames = model->tiles->animationNames;
        for (const ActorTile &tile : model->tiles->tiles) stored.tiles.push_back(tile.stored);
        applyStoredTiles(copy, stored);
    }
    // Region copies take the model's box at the copy's drawn position.
    if (model->isRegionKind())
        setBox(copy, drawnPixel(copy.vars().x), drawnPixel(copy.vars().y), model->boxWidth, model->boxHeight);
    if (model->tileMode) setTileMode(copy, model->tileMode);
    copy.collisionEnabled = model->collisionEnabled;
    // Activation comes last, after every property has been set.
    activate(copy);
    return copy.serial;
}

}  // namespace tessary
