#pragma once
// The actor model: every actor of the game, built, placed, changed, animated and deleted here, and
// the runtime's view of them through ActorSystem. Actors are known by serial; the model owns them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "actors/actor.h"
#include "actors/actor_operations.h"
#include "actors/actor_queries.h"
#include "actors/animation_table.h"
#include "actors/collision_pass.h"
#include "actors/path_table.h"
#include "actors/walk_order.h"
#include "data/serial_table.h"
#include "game/actor_system.h"
#include "game/script_variable_exchange.h"
#include "render/rect.h"

namespace tessary {

class ImageTree;
class ResourceArchive;
class RegionNode;
class ActorBehaviour;
class ActorInput;

// What construction needs to know besides the name and kind.
struct ActorShape {
    ActorSerial parent = kNoActor;
    int32_t width = 0;
    int32_t height = 0;
    bool editorOnly = false;
    RtString eventSetName;
};

class ActorModel : public ActorSystem, public ScriptVariableExchange, public ActorOperations, public ActorQueries {
public:
    static constexpr int32_t kRegionMinimumBox = 15;

    ActorModel();
    ~ActorModel() override;

    // ---- ActorSystem ----
    void attach(GameServices &services) override;
    ActorSerial createAxis() override;
    ActorSerial createView() override;
    void applySettings(ActorSerial axis, ActorSerial view, const GameSettings &settings) override;
    void screenResized(ActorSerial axis, int width, int height) override;
    void destroyActor(ActorSerial actor) override;
    bool isActive(ActorSerial actor) override;
    bool createAtStartup(ActorSerial actor) override;
    void activate(ActorSerial actor) override;
    void setVisible(ActorSerial actor, bool visible) override;
    ActorSerial createCopy(ActorSerial model) override;
    TreeNode *node(ActorSerial actor) override;
    ActorSerial parent(ActorSerial actor) override;
    RtString cloneName(ActorSerial actor) override;
    void setPosition(ActorSerial actor, double x, double y) override;

    ActorSerial readStoredActor(GuardedReadStream &in, uint32_t formatVersion) override;
    bool readPathRecord(GuardedReadStream &in, uint32_t formatVersion) override;
    bool readEventSetRecord(GuardedReadStream &in, uint32_t formatVersion) override;
    void loadIndexedPaths() override;
    void destroyPaths() override;

    void updateActor(ActorSerial actor) override;
    void prepareCollisions() override;
    void detectCollisions(ActorSerial actor) override;
    void clearContactPairs() override;
    void saveAnteriorPosition(ActorSerial actor) override;
    void showCursor(int x, int y) override;
    void raiseViewCreation(ActorSerial view) override;
    void operationEntryPoint(const DeferredOperation &) override {}

    void loadRegions(const std::vector<RegionRecord> &regions) override;
    void makeDefaultRegion(const std::vector<RtString> &memberKeys) override;
    void checkRegions() override;
    void releaseRegions() override;
    void clearRegions() override;
    void joinCurrentRegion(ActorSerial actor) override;
    bool activatingRegion() override { return activatingRegion_; }
    // The region actors in file order, and the regions an actor belongs to (by region actor).
    std::vector<ActorSerial> regionActors() const;
    ActorSerial currentRegion() const;
    // An actor made while the game runs joins the current region; its Create event is then owed.
    void joinCurrentRegionAtConstruction(Actor &actor);

    // ---- ScriptVariableExchange ----
    void prepareForScript(ActorSerial actor, int needs) override;
    void applyScriptChanges(ActorSerial actor, int needs) override;

    // ---- ActorOperations: what actions and scripts ask, carried out by the behaviour ----
    int changeAnimation(const RtString &target, const RtString &animation, int state) override;
    int changeAnimationDirection(const RtString &target, int state) override;
    int changePath(const RtString &target, const RtString &path, int axis) override;
    int collisionState(const RtString &target, int state) override;
    int changeTransparency(const RtString &target, double transparency) override;
    int changeParent(const RtString &target, const RtString &parent) override;
    int changeCursor(const RtString &target, const RtString &image, int framesAcross, int framesDown, int hotSpotX,
                     int hotSpotY) override;
    int createTimer(const RtString &target, const RtString &timer, int milliseconds) override;
    int destroyTimer(const RtString &timer) override;
    int destroyActor(const RtString &name) override;
    ActorSerial createActor(const RtString &actor, const RtString &animation, const RtString &parent,
                            const RtString &path, int x, int y, bool absolute) override;
    int playSound(const RtString &file, int volume, int loop, int pan) override;
    int playMusic(const RtString &file, int volume, int loop, int priority) override;
    int visibilityState(const RtString &target, int state) override;
    int followMouse(const RtString &target, int axis) override;
    void runScript(const ActionRecord &action) override;
    void setText(const RtString &target, const RtString &text, const RtString &font, int fontParameterA,
                 int fontParameterB) override;
    int changeZDepth(const RtString &target, double depth) override;
    int eventEnable(const RtString &target, int32_t bit) override;
    int eventDisable(const RtString &target, int32_t bit) override;
    int toAnteriorPosition(const RtString &target) override;
    int moveTo(const RtString &target, double x, double y, double velocity) override;
    int sendActivationEvent(const RtString &cloneName) override;
    RtString eventActorCloneName() override;
    int physicalResponse(int moveType, int massType, double massEventActor, double massCollideActor,
                         double eventVelocityMultiplier, double collideVelocityMultiplier) override;
    int collisionFree(const RtString &target, int x, int y) override;

    // ---- ActorQueries ----
    std::vector<ActorSerial> actorsAtPoint(int32_t x, int32_t y) override;
    std::vector<ActorSerial> actorsTouching(ActorSerial actor) override;
    std::vector<ScriptActionSite> scriptActionSites() override;

    // ---- The model's own operations ----
    // Events, actions and the operations they share with scripts.
    ActorBehaviour &behaviour() const { return *behaviour_; }
    // Keys and the mouse as actors receive them.
    ActorInput &input() const { return *input_; }
    // The collision pass, contacts and the physical response.
    CollisionPass &collisions() const { return *collisions_; }
    // MoveTo: velocities towards the target, until the frame update sees the actor arrive.
    void startMoveTo(Actor &actor, double x, double y, double velocity);
    Actor *actor(ActorSerial serial) const;
    // Notes that a walk over many actors reached `serial` and asks for the memory of the actors the
    // walk reached next in its last round: their first lines 2 * `steps` actors ahead, then, `steps`
    // ahead, the lines of their node and script record that those first lines point to. A walk
    // that does little for each actor looks farther ahead, so that the memory has time to come.
    struct LookAheadLines {
        size_t steps;
        int actor;  // from the start of the actor
        int node;   // from the start of its node
        bool spriteNode;
        int record;  // from the start of its script record
    };
    void lookAhead(WalkOrder &order, ActorSerial serial, const LookAheadLines &lines) const {
        // Below this many actors their memory stays in the caches and looking ahead costs more
        // than it saves.
        constexpr size_t kLookAheadFrom = 2048;
        if (actorCount() >= kLookAheadFrom) fetchAhead(order, serial, lines);
    }
    Actor *actorNamed(const RtString &name) const;
    size_t actorCount() const { return actors_.size(); }
    GameServices &services() const { return *services_; }
    ImageTree &tree() const { return *tree_; }
    ResourceArchive &resources() const;

    // Construction; the actor is registered and loaded, not started.
    Actor *construct(const RtString &name, ActorKind kind, const ActorShape &shape);
    // What an actor read from the game file gets before its stored fields.
    void completeFromGameFile(Actor &actor);
    // Reads one record and builds its actor; null when the record is damaged.
    Actor *readActor(GuardedReadStream &in, uint32_t version);

    // Places and parents.
    void setPosition(Actor &actor, double x, double y);
    void setScreenPosition(Actor &actor, double sx, double sy);
    // 1: no parent given, 2: refused, 3: done or already the parent.
    int setParent(Actor &actor, Actor *newParent);
    void removeParent(Actor &actor);
    // Set whenever an actor moves; collision events refresh the tree's bounds after their actions
    // when it is set, and clear it.
    bool positionsChanged() const { return positionsChanged_; }
    void clearPositionsChanged() { positionsChanged_ = false; }
    // Whole pixels on the 1/2048 grid, rounded so that values within 1/32 below a pixel reach it.
    static int32_t drawnPixel(double v);

    // Appearance.
    void setTransparency(Actor &actor, double t);
    void setRed(Actor &actor, double v);
    void setGreen(Actor &actor, double v);
    void setBlue(Actor &actor, double v);
    void setZDepth(Actor &actor, int32_t depth);
    void setVisibility(Actor &actor, int32_t state);
    void setCollisionState(Actor &actor, bool on);
    void setTileMode(Actor &actor, int32_t mode);
    void setBox(Actor &actor, int32_t x, int32_t y, int32_t width, int32_t height);
    void setCanvasBox(Actor &actor, int32_t x, int32_t y, int32_t width, int32_t height);
    // A canvas actor's canvas takes the pixels read with it; the record decides the size.
    void applyCanvasPixels(Actor &actor);
    void releaseCanvas(Actor &actor);
    // Makes the text box of the actor's text settings (none without settings or font).
    void showText(Actor &actor);
    void setCursor(Actor &actor, const RtString &image, uint16_t across, uint16_t down, uint16_t hotX, uint16_t hotY);
    const CursorSpec *cursorFor(const Actor &actor) const;
    int32_t width(Actor &actor);
    int32_t height(Actor &actor);
    int64_t area(Actor &actor);
    void setText(Actor &actor, std::optional<TextObject> text);
    void setTextString(Actor &actor, const RtString &text);

    // Life cycle.
    void activate(Actor &actor);
    void requestDestroy(Actor &actor);
    void deleteActor(Actor &actor);

    // Animations.
    void addAnimation(Actor &actor, const AnimationDefinition &definition, bool replace);
    void addSequence(Actor &actor, const AnimationSequence &sequence);
    bool selectAnimation(Actor &actor, const RtString &name, bool keepFrame);
    void setFrame(Actor &actor, int32_t frame);
    bool stepAnimation(Actor &actor);
    int32_t animationIndex(const Actor &actor, const RtString &name) const;
    RtString animationName(const Actor &actor, int32_t index) const;
    // The frame rate plain animations are stepped against: the measured rate capped by the game's.
    double gameStepRate() const;

    // Called when the frame update's animation step reports the end of the animation: where the
    // Animation Finish event is raised.
    using AnimationFinishHandler = std::function<void(Actor &actor)>;
    void setAnimationFinishHandler(AnimationFinishHandler handler) { animationFinish_ = std::move(handler); }

    // Paths: by name (read on demand), and set on an actor by axis, restarting its walk where it is.
    std::shared_ptr<const MotionPath> pathByName(const RtString &name);
    void setPath(Actor &actor, PathAxis axis, const std::shared_ptr<const MotionPath> &path);
    PathTable &paths() { return paths_; }

    // The per-name counters of clone indexes, while the game is not running.
    int32_t nextCloneIndex(const RtString &name);

private:
    std::unique_ptr<Actor> makeActor(const RtString &name, ActorKind kind);
    void allocateRecords(Actor &actor);
    void createNode(Actor &actor, const ActorShape &shape);
    void createRegionNode(Actor &actor, TreeNode *parentNode);
    void assignCloneIndex(Actor &actor);
    void setCloneIndex(Actor &actor, int32_t index);
    TreeNode *parentNodeFor(const Actor &actor) const;
    void attachNode(Actor &actor, std::unique_ptr<TreeNode> node, TreeNode *parentNode);
    void applyNodeState(Actor &actor);
    void refreshVariables(Actor &actor);
    void refreshSize(Actor &actor);
    void copyToShadow(Actor &actor);
    void useAnimationTable(Actor &actor);
    void releaseAnimationTable(Actor &actor);
    void releaseResource(Actor &actor);
    void detachChildren(Actor &actor);
    // Every change of an actor's parent goes through here, so that the children index stays whole.
    void assignParent(Actor &actor, ActorSerial parent);
    void forgetInactive(const Actor &actor);
    void deleteTiles(Actor &actor);
    bool resourceShown(const void *resource, const TreeNode *except) const;
    bool actionShown(const void *action) const;
    SpriteNode *spriteNode(const Actor &actor) const;
    void applyColor(Actor &actor);
    int32_t nextDepthFor(const Actor &actor);
    // Stored records.
    void applyStoredFields(Actor &actor, const StoredActorRecord &record, uint32_t version);
    void applyStoredAnimations(Actor &actor, const StoredActorRecord &record);
    void applyStoredTiles(Actor &actor, const StoredTileSet &tiles);
    void settleStoredCloneIndex(Actor &actor, const StoredActorRecord &record, uint32_t version);
    void measureTiles(Actor &actor);
    bool stepSequence(Actor &actor, AnimationSequence &sequence);
    Actor *resolveParent(const StoredActorRecord &record);

    // The frame update's steps, in their order.
    void moveAlongX(Actor &actor);
    void moveAlongY(Actor &actor);
    void followTheMouse(Actor &actor);
    void checkInView(Actor &actor);
    void checkMoveToArrival(Actor &actor);
    void stepAnimationOfFrame(Actor &actor);

    GameServices *services_ = nullptr;
    std::unique_ptr<ActorBehaviour> behaviour_;
    std::unique_ptr<ActorInput> input_;
    std::unique_ptr<CollisionPass> collisions_;
    PathTable paths_;
    AnimationFinishHandler animationFinish_;
    // The engine's tree and archive when there is an engine; otherwise the model's own.
    std::unique_ptr<ImageTree> ownTree_;
    std::unique_ptr<ResourceArchive> ownResources_;
    ImageTree *tree_ = nullptr;
    // Looked up many times a frame: hashed. Nothing walks it in an order that shows.
    std::unordered_map<ActorSerial, std::unique_ptr<Actor>> actors_;
    // The same actors by serial, for lookups: the collision pass makes several per event.
    SerialTable<Actor *> actorIndex_;
    // (parent, child) for every actor with a parent: deleting an actor finds its children without
    // walking every actor.
    std::set<std::pair<ActorSerial, ActorSerial>> children_;
    // Actors of each name not activated yet: activation looks for another loaded one only when there is one.
    std::map<std::string, int32_t> inactiveByName_;
    std::map<std::string, std::shared_ptr<AnimationTable>> animationTables_;
    std::map<std::string, int32_t> cloneCounters_;
    bool storedCloneIndexes_ = false;
    bool positionsChanged_ = false;
    void fetchAhead(WalkOrder &order, ActorSerial serial, const LookAheadLines &lines) const;
    // The order the runtime updates actors in, one at a time.
    WalkOrder updateOrder_;
    // Names of the stored actors being read, innermost last: a parent among them would loop.
    std::vector<std::string> readingNames_;
    bool activatingRegion_ = false;
    // Activation regions in file order; the default region, when there is one, comes last. Each is
    // an actor named "tsyRegion" under the axis whose node holds the box in world pixels.
    struct ActivationRegion {
        ActorSerial actor = kNoActor;
        std::vector<RtString> memberKeys;
        std::vector<ActorSerial> created;
        bool active = false;
        bool isDefault = false;
    };
    std::vector<ActivationRegion> regions_;
    int currentRegion_ = -1;
    bool regionsChecked_ = false;
    int32_t lastViewX_ = 0;
    int32_t lastViewY_ = 0;
    ActorSerial makeRegionActor(int32_t x, int32_t y, int32_t width, int32_t height);
    // The region's box in world pixels; empty when its actor is gone.
    Rect regionBox(const ActivationRegion &region) const;
    void activateRegion(size_t index);
    void deactivateRegion(size_t index);
    void forgetRegion(ActorSerial actor, ActorSerial region);
    void removeDefaultRegion();
    // Joins the current region; true when the actor joined.
    bool joinRegion(ActorSerial actor);
    ActorSerial axis_ = kNoActor;
    int32_t gridWidth_ = 640;
    int32_t gridHeight_ = 480;
    uint32_t canvasSerial_ = 0;
};

}  // namespace tessary
