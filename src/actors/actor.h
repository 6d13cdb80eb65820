#pragma once
// The runtime actor: what it is, where it is, how it looks, and the records it shares with scripts.
// The actor model (ActorModel) creates, changes and deletes actors; this is their state.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "actors/path_axis.h"
#include "actors/waiting_actions.h"
#include "data/block_pool.h"
#include "data/rt_string.h"
#include "data/stored_actor_record.h"
#include "game/actor_registry.h"
#include "game/script_actor_record.h"
#include "render/canvas_pen.h"
#include "render/color_transform.h"
#include "render/text_display.h"

namespace tessary {

class TreeNode;
class SpriteNode;
class SpriteResource;
class AnimationTable;
struct AnimationEntry;
class CanvasResource;
class ActorEventSet;

enum class ActorKind : int32_t {
    animated = 0,
    canvas = 1,
    axis = 2,
    view = 3,
    outlinedRegion = 4,
    filledRegion = 5,
};

constexpr uint8_t kPathForward = 4;
constexpr uint8_t kPathBackward = 5;
enum FollowMouseAxis : int32_t { BothAxis = 0, XAxis = 1, YAxis = 2, NoneAxis = 3 };
enum Visibility : int32_t { VisibilityDisable = 0, VisibilityEnable = 1, VisibilityDontDrawOnly = 2 };
constexpr uint32_t kEventAll = 0xFFFFFFFFu;
constexpr uint32_t kCollisionEventBit = 0x1000;

constexpr int32_t kNodeDepthBase = 30000;
constexpr int32_t kViewDepth = 60000;
constexpr int32_t kRegionDepth = 60500;
constexpr int32_t kMaxDepth = 60500;
// x and y of an actor that has not been placed yet, and an angle never computed.
constexpr double kNotPlaced = 2147483647.0;
constexpr double kAngleNeverComputed = -1.12345;

struct CursorSpec {
    RtString image;
    uint16_t framesAcross = 0;
    uint16_t framesDown = 0;
    uint16_t hotX = 0;
    uint16_t hotY = 0;
    uint8_t set = 0;
};

// A text object's stored settings, kept until text actors draw: the text, the font and two font
// parameters that travel with the text whenever it is copied.
struct TextObject {
    RtString text;
    RtString fontName;
    uint16_t fontA = 0;
    uint16_t fontB = 0;
    int32_t alignment = 3;
    uint8_t red = 255, green = 255, blue = 255;
};

struct ActorTile {
    StoredTile stored;
    SpriteNode *node = nullptr;  // owned by the image tree, under the actor's node
};

struct TileSet {
    RtString name;
    uint32_t settings[7] = {};
    std::vector<RtString> animationNames;
    std::vector<ActorTile> tiles;
    // The box around every tile's frame and the sum of their pixel counts, measured on first use.
    bool measured = false;
    int32_t width = 0;
    int32_t height = 0;
    int64_t area = 0;
};

class Actor {
public:
    Actor(ActorSerial actorSerial, RtString actorName, ActorKind actorKind)
        : serial(actorSerial), kind(actorKind), name(std::move(actorName)) {}
    Actor(const Actor &) = delete;
    Actor &operator=(const Actor &) = delete;
    static void *operator new(std::size_t size) { return block_pool::allocate(size); }
    static void operator delete(void *memory, std::size_t size) { block_pool::release(memory, size); }

    ScriptActorRecord &vars() { return *variables.record; }
    const ScriptActorRecord &vars() const { return *variables.record; }
    bool isKind(ActorKind k) const { return kind == k; }
    bool isRegionKind() const { return kind == ActorKind::outlinedRegion || kind == ActorKind::filledRegion; }

    // What every frame reads of every actor comes first, together, so that the frame's walks over
    // many actors touch few cache lines of each.
    const ActorSerial serial;
    const ActorKind kind;
    // The picture: owned by the image tree. Null for an animated actor before its first animation.
    TreeNode *node = nullptr;
    // The shared behaviour of the name; the actor counts as one of its users while it holds it.
    ActorEventSet *eventSet = nullptr;
    ActorRecordBlock variables;
    uint32_t eventMask = kEventAll;
    ActorSerial parent = kNoActor;
    uint8_t active = 0;
    uint8_t processedPerFrame = 0;
    uint8_t inCollisionSet = 0;
    uint8_t collisionEnabled = 1;
    uint8_t isView = 0;
    uint8_t isRegion = 0;
    uint8_t definedInGameFile = 0;
    uint8_t moveToTarget = 0;
    uint8_t inView = 0;
    uint8_t anteriorValid = 0;
    uint8_t animationDirectionForward = 1;
    uint8_t tileMode = 0;
    uint8_t pathXDirection = kPathForward;
    uint8_t pathYDirection = kPathForward;
    bool destroyRequested = false;
    // The collision pass in which the actor last raised Collision (`framePartners` holds then).
    uint64_t framePairsPass = 0;
    // The event set table's registration count when `eventSetName` was last looked up in vain (or
    // found empty): every event of an actor without a set asks, so it sits with the fields read each frame.
    uint64_t eventSetMissedAt = UINT64_MAX;
    int32_t framesToAnimate = -1;
    int32_t followMouseAxis = NoneAxis;
    int32_t anteriorFrame = 0;
    double anteriorX = 0, anteriorY = 0, anteriorPathX = 0, anteriorPathY = 0;
    ActorPaths paths;
    std::unique_ptr<TileSet> tiles;
    std::shared_ptr<AnimationTable> animations;
    // Its entry of the animation's name, found when the name was chosen (entries are never removed
    // or replaced); null until an animation is chosen.
    AnimationEntry *animationEntry = nullptr;
    // The activation regions the actor belongs to.
    std::vector<ActorSerial> regions;
    // Actions waiting for frames of the animation.
    WaitingActionQueue waiting;
    // The actors it hit in collision pass `framePairsPass`: tested again in that pass, those pairs
    // collide whatever their bounds. Serials are never reused, so a deleted actor left in the list
    // stands for no other. Read only after a hit, so kept past the fields every frame reads.
    std::vector<ActorSerial> framePartners;
    // The chosen animation (`animationEntry` is its entry).
    RtString animationName;

    const RtString name;
    RtString cloneName;
    int32_t cloneIndex = 0;

    SpriteResource *sprite = nullptr;
    // A canvas's pixels as read with the game (0xAARRGGBB, row by row), kept for the canvas drawing.
    std::optional<StoredCanvasPixels> canvasPixels;
    // A canvas actor's picture (shared by the actors of its name, owned by the archive) and its pen.
    CanvasResource *canvas = nullptr;
    CanvasPen pen;
    int32_t boxWidth = 0;
    int32_t boxHeight = 0;
    bool editorOnly = false;

    int32_t pathOriginX = 0;
    int32_t pathOriginY = 0;
    uint8_t createAtStartup = 1;
    uint8_t editorByte = 0;
    CursorSpec cursor;
    ActorSerial creator = kNoActor;
    // Event sets and paths are attached by name; the names are what the game file stores.
    RtString eventSetName;
    RtString pathXName;
    RtString pathYName;
    uint8_t syntheticVelocityX = 0;
    uint8_t syntheticVelocityY = 0;
    std::optional<TextObject> text;
    // The text as shown: a text box under the actor's node, made from `text`.
    std::unique_ptr<TextDisplay> textDisplay;
    ActorRecordMemory *recordMemory = nullptr;
    ActorRecordBlock shadowVariables;
    uint8_t createEventPending = 0;
    uint8_t createEventFired = 0;
    double moveToX = 0, moveToY = 0;
    int32_t sendersExpected = 0;
    std::vector<RtString> senders;
    int32_t numberDigits = 0;
    int32_t zDepth = 0;
    double transparency = 0;
    int32_t visibility = VisibilityEnable;
    // The colour transform the actor asks of its node; kept for a node made later.
    ColorTransform color{};
    // The read-only box rule of regions: narrower or lower boxes keep that axis.
    int32_t minimumBox = 0;
};

}  // namespace tessary
