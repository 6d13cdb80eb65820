#pragma once
// Collisions between actors, once a frame after every actor has moved: each actor of the collision
// set tests the actors its Collision actions can name, raises Collision (with the side of the other
// actor that was hit) and Collision Finish when a contact ends. Also the physical response that
// turns a collision into a bounce and the free-place test scripts ask for.

#include <cstdint>
#include <span>
#include <vector>

#include "actors/collision_contacts.h"
#include "actors/collision_grid.h"
#include "actors/walk_order.h"
#include "game/actor_registry.h"

namespace tessary {

class Actor;
class ActorModel;
class TreeNode;

// Who moves in a separation or a physical response.
enum CollisionMove : int32_t { MOVE_EVENT_ACTOR_ONLY = 0, MOVE_COLLIDE_ACTOR_ONLY = 1, MOVE_BOTH_ACTORS = 2 };
enum CollisionMass : int32_t { USE_CALCULATED_MASS = 3, USE_SPECIFIED_MASS = 4 };

// Whether a Collision action's side byte accepts a hit at `angleDegrees` (the direction of the other
// actor, y growing downwards): 0 any, 1 top, 2 bottom, 3 left, 4 right, 5 top or bottom, 6 left or right.
bool collisionSideMatches(uint8_t side, double angleDegrees);

// min(w, h) / max(w, h) > 0.9; a size of 0 is not square.
bool roughlySquare(int32_t width, int32_t height);

class CollisionPass {
public:
    explicit CollisionPass(ActorModel &model) : model_(model) {}

    // Start of the frame's pass: the frame's pairs are emptied and bounds made current.
    void prepare();
    void testActor(ActorSerial actor);
    void testPair(Actor &actor, Actor &other);

    // The collision angle in radians; pushes the actors apart unless `angleOnly`.
    double separateActors(Actor &eventActor, Actor &collideActor, int32_t moveType, bool angleOnly);
    // 1 when done, 0 when refused (bad move or mass type, a mass not above 0, no collide actor).
    int physicalResponse(int moveType, int massType, double massEventActor, double massCollideActor,
                         double eventVelocityMultiplier, double collideVelocityMultiplier);
    // 1 when every actor of `actors` placed at (x, y) of its parent touches no other active actor.
    int collisionFree(std::span<Actor *const> actors, int32_t x, int32_t y);

    // A deleted actor leaves every pair at once.
    void forgetActor(ActorSerial actor);
    void clearContacts() { contacts_.clear(); }
    const ActorPairSet &contacts() const { return contacts_; }

    // Counts Collision events raised since construction (for comparing strategies).
    uint64_t collisionEvents() const { return collisionEvents_; }
    // Off: every "Any Actor" test walks all processed actors. On (the default): only those the grid
    // puts near, plus every pair already in contact or hit this frame; the events are the same.
    void setBroadPhase(bool on) { broadPhase_ = on; }

private:
    bool touching(TreeNode *a, TreeNode *b) const;
    bool pairCollides(Actor &actor, Actor &other);
    void raiseCollision(Actor &eventActor, Actor &collideActor);
    void raiseCollisionFinish(Actor &eventActor, Actor &collideActor);
    // A whole walk, before the pass: the grid is built afresh after it.
    void refreshBounds();
    // Recomputes only the nodes changed since the last refresh and moves their actors in the grid.
    void refreshChanged();
    std::vector<ActorSerial> namedCandidates(Actor &actor);
    void testAllOf(ActorSerial actor, const std::vector<ActorSerial> &candidates, size_t from);
    void testNearby(ActorSerial actor);
    void testNearby(ActorSerial actor, std::vector<uint32_t> &positions);
    void rebuildGrid();
    bool gridCurrent() const;
    // Positions in the grid's order, after `after`, of the actors `actor` must test.
    void nearbyPositions(Actor &actor, int64_t after, std::vector<uint32_t> &out);
    void refreshIfMoved();
    struct Motion;
    double findAngle(Actor &ev, Actor &col, Motion &m);
    void pushApart(Actor &ev, Actor &col, double angle, Motion &m);

    ActorModel &model_;
    ActorPairSet contacts_;
    // Counts the passes: an actor's frame partners hold only while it is marked with the current one.
    uint64_t passNumber_ = 1;
    uint64_t collisionEvents_ = 0;
    bool broadPhase_ = true;
    CollisionGrid grid_;
    // The actors of the grid's order, looked up when it was built.
    std::vector<Actor *> gridActors_;
    // Their nodes, read without reading the actors when the grid is rebuilt each frame.
    std::vector<TreeNode *> gridNodes_;
    std::vector<uint32_t> positions_;
    bool gridBuilt_ = false;
    bool gridEverBuilt_ = false;
    // Bumped by every whole walk: the grid is then rebuilt.
    uint64_t boundsChanges_ = 0;
    // Bumped whenever an actor's box in the grid moves: candidates found before are looked up again.
    uint64_t gridEdits_ = 0;
    std::vector<TreeNode *> changedNodes_;
    uint64_t gridBoundsChanges_ = 0;
    uint64_t gridProcessingChanges_ = 0;
    // The collision set's order, in which the runtime asks each actor to test.
    WalkOrder testOrder_;
};

}  // namespace tessary
