// Separating two colliding actors and the physical response that exchanges their momentum.
#include <algorithm>
#include <cmath>

#include "actors/actor.h"
#include "actors/actor_behaviour.h"
#include "actors/actor_model.h"
#include "actors/collision_pass.h"
#include "game/game_services.h"
#include "render/collision_query.h"
#include "render/image_tree.h"
#include "render/tree_node.h"

namespace tessary {

namespace {

// A safety bound on the back-off and push loops, whatever the sizes say.
constexpr int kMaxSearchSteps = 4096;

// Non-finite values (NaN, infinity) count as 0, so a bad velocity or position cannot spread into
// the directions and momentum below.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// The velocity, with each zero component replaced by the displacement since the anterior position.
void effectiveVelocity(const Actor &a, double &vx, double &vy) {
    vx = finiteOr0(a.vars().xvelocity);
    vy = finiteOr0(a.vars().yvelocity);
    // A zero component falls back to the displacement: xvelocity 0, x 110 and anteriorX 104 give
    // vx 6. A nonzero velocity is kept as it is.
    if (vx == 0) vx = finiteOr0(a.vars().x - a.anteriorX);
    if (vy == 0) vy = finiteOr0(a.vars().y - a.anteriorY);
}

// One actor's part in a search or a push: where it started, the unit direction it was moving in,
// and its size, which bounds how far it may be moved from the start.
struct Mover {
    Actor *actor = nullptr;
    bool moves = false;
    double startX = 0, startY = 0;
    double dirX = 0, dirY = 0;
    double width = 0, height = 0;
    bool square = false;

    void init(ActorModel &model, Actor &a, bool moving) {
        actor = &a;
        moves = moving;
        startX = a.vars().x;
        startY = a.vars().y;
        effectiveVelocity(a, dirX, dirY);
        // Normalised to a unit step, so each search step moves the actor one pixel back along its
        // motion. A zero or non-finite length leaves no direction, and the search then skips this
        // actor.
        double length = std::hypot(dirX, dirY);
        if (length > 0 && std::isfinite(length)) {
            dirX /= length;
            dirY /= length;
        } else {
            dirX = dirY = 0;
        }
        int32_t w = model.width(a), h = model.height(a);
        width = w;
        height = h;
        square = roughlySquare(w, h);
    }
    // Whether (x, y) lies farther from the start than the actor may go.
    bool tooFar(double x, double y, bool checkDistance) const {
        // Each axis may drift at most 0.7 of the size: a 40x20 actor may go 28 horizontally and 14
        // vertically. With checkDistance, which only the push sets, a roughly square actor is also
        // held to 0.7 of its height as a straight-line distance.
        if (std::fabs(x - startX) > 0.7 * width || std::fabs(y - startY) > 0.7 * height) return true;
        return checkDistance && square && std::hypot(x - startX, y - startY) > 0.7 * height;
    }
};

}  // namespace

// The movers are made only when a search or a push needs them: most collisions have their angle
// at once, and only the angle is asked for.
struct CollisionPass::Motion {
    Mover ev, col;
    bool ready = false;
    bool evMoves = false, colMoves = false;

    void prepare(ActorModel &model, Actor &evActor, Actor &colActor) {
        // Set up at most once per Motion, so the start positions are those before the first move.
        // The later call from separateActors after the search changes nothing.
        if (ready) return;
        ready = true;
        ev.init(model, evActor, evMoves);
        col.init(model, colActor, colMoves);
    }
};

// The gradient of the overlap gives the angle at once. Only when both of its components are zero
// are the moving actors stepped back along their motion until a gradient shows.
double CollisionPass::findAngle(Actor &ev, Actor &col, Motion &m) {
    auto gradient = [&] {
        // A tiled event actor is passed second, the same order pairCollides uses when it tests a
        // tiled actor's children.
        return ev.tiles ? collisionGradient(col.node, ev.node) : collisionGradient(ev.node, col.node);
    };
    CollisionGradient g = gradient();
    bool searched = false;
    if (g.x == 0 && g.y == 0) m.prepare(model_, ev, col);
    for (int step = 0; g.x == 0 && g.y == 0 && step < kMaxSearchSteps; ++step) {
        bool moved = false, stop = false;
        for (Mover *mv : {&m.ev, &m.col}) {
            // If neither actor moves or has a direction, moved stays false and the search ends
            // with a zero gradient, so atan2(0, 0) gives an angle of 0.
            if (!mv->moves || (mv->dirX == 0 && mv->dirY == 0)) continue;
            double x = mv->actor->vars().x - mv->dirX, y = mv->actor->vars().y - mv->dirY;
            if (mv->tooFar(x, y, false)) {
                stop = true;
                break;
            }
            model_.setPosition(*mv->actor, x, y);
            moved = true;
        }
        if (stop || !moved) break;
        searched = true;
        // The moved nodes' bounds must be current before the gradient is read again. This also
        // moves their boxes in the grid.
        refreshChanged();
        g = gradient();
    }
    double angle = std::atan2(double(g.y), double(g.x));
    if (!searched) return angle;
    // The moving actors go back to their starting places, and the refresh below makes bounds and
    // grid match them again.
    for (Mover *mv : {&m.ev, &m.col})
        if (mv->moves) model_.setPosition(*mv->actor, mv->startX, mv->startY);
    refreshChanged();
    return angle;
}

// Half-pixel steps along the angle: the event actor moves against it, the collide actor along it.
// At angle 0 each step moves ev by -0.5 in x and col by +0.5.
void CollisionPass::pushApart(Actor &ev, Actor &col, double angle, Motion &m) {
    double cx = std::cos(angle) * 0.5, cy = std::sin(angle) * 0.5;
    for (int step = 0; step < kMaxSearchSteps && touching(ev.node, col.node); ++step) {
        bool moved = false;
        if (m.ev.moves) {
            double x = ev.vars().x - cx, y = ev.vars().y - cy;
            // Reaching the limit ends the whole push, even when the other actor could still move.
            if (m.ev.tooFar(x, y, true)) break;
            model_.setPosition(ev, x, y);
            moved = true;
        }
        if (m.col.moves) {
            double x = col.vars().x + cx, y = col.vars().y + cy;
            if (m.col.tooFar(x, y, true)) break;
            model_.setPosition(col, x, y);
            moved = true;
        }
        if (!moved) break;
        refreshChanged();
    }
    // Covers a loop that stopped after a move without refreshing, as when the collide actor's
    // limit breaks after the event actor moved.
    refreshChanged();
}

double CollisionPass::separateActors(Actor &ev, Actor &col, int32_t moveType, bool angleOnly) {
    if (!ev.node || !col.node) return 0;
    Motion m;
    // A move type outside 0 to 2 leaves both flags false: the angle is still found, but neither
    // actor is searched or pushed.
    m.evMoves = moveType == MOVE_EVENT_ACTOR_ONLY || moveType == MOVE_BOTH_ACTORS;
    m.colMoves = moveType == MOVE_COLLIDE_ACTOR_ONLY || moveType == MOVE_BOTH_ACTORS;
    // A tiled actor's size is measured once, when first asked: it is asked here as it always was.
    for (Actor *a : {&ev, &col})
        if (a->tiles) (void)model_.width(*a);
    // Stale nodes are refreshed first so the gradient reads current bounds.
    if (ev.node->invalid() || col.node->invalid()) refreshChanged();
    double angle = findAngle(ev, col, m);
    if (angleOnly) return angle;
    m.prepare(model_, ev, col);
    pushApart(ev, col, angle, m);
    // Once pushed apart, the pair no longer counts as in contact. If it was in contact, Collision
    // Finish is raised here and may delete either actor.
    if (contacts_.erase(ev.serial, col.serial)) raiseCollisionFinish(ev, col);
    return angle;
}

namespace {

// Caps a moving actor's new velocity to what its size allows.
void limitVelocity(double &vx, double &vy, double w, double h, bool square) {
    // Each cap scales both components, so the direction is kept. With w 20, a velocity of (28, 7)
    // gets k = 14/28 = 0.5 and becomes (14, 3.5).
    if (std::fabs(vx) > 0.7 * w && vx != 0) {
        double k = 0.7 * w / std::fabs(vx);
        vx *= k;
        vy *= k;
    }
    if (std::fabs(vy) > 0.7 * h && vy != 0) {
        double k = 0.7 * h / std::fabs(vy);
        vx *= k;
        vy *= k;
    }
    // A roughly square actor still faster than 0.7 of its height is slowed by a further factor of
    // 0.7, not scaled exactly to the limit.
    if (square && std::hypot(vx, vy) > 0.7 * h) {
        vx *= 0.7;
        vy *= 0.7;
    }
}

}  // namespace

int CollisionPass::physicalResponse(int moveType, int massType, double m1, double m2, double k1, double k2) {
    if (moveType < MOVE_EVENT_ACTOR_ONLY || moveType > MOVE_BOTH_ACTORS) return 0;
    if (massType != USE_CALCULATED_MASS && massType != USE_SPECIFIED_MASS) return 0;
    // The negated comparisons also reject NaN masses. Every rejection returns 0 before any actor
    // is touched.
    if (!(m1 > 0) || !(m2 > 0)) return 0;
    EventActors current = model_.behaviour().current();
    Actor *evp = model_.actor(current.eventActor);
    Actor *colp = model_.actor(current.collideActor);
    if (!evp || !colp) return 0;
    Actor &ev = *evp, &col = *colp;
    // Serials are kept because the separation may delete the actors; after it they are looked up
    // again before the references are read.
    ActorSerial evSerial = ev.serial, colSerial = col.serial;
    bool evMoves = moveType != MOVE_COLLIDE_ACTOR_ONLY, colMoves = moveType != MOVE_EVENT_ACTOR_ONLY;

    double vex, vey, vcx, vcy;
    // Velocities are read before separating, because the push changes positions and so changes the
    // displacement fallback.
    effectiveVelocity(ev, vex, vey);
    effectiveVelocity(col, vcx, vcy);
    if (massType == USE_CALCULATED_MASS) {
        // A calculated mass multiplies the given factor by the model's area: factor 1 and an area
        // of 100 give a mass of 100.
        m1 *= double(model_.area(ev));
        m2 *= double(model_.area(col));
    }
    double angle = separateActors(ev, col, moveType, false);
    // The Collision Finish raised by the separation may have deleted either actor.
    if (!model_.actor(evSerial) || !model_.actor(colSerial)) return 1;
    double nx = std::cos(angle), ny = std::sin(angle);

    if (evMoves && int32_t(col.vars().animpos) != col.anteriorFrame) {
        ev.vars().xvelocity = 0;
        ev.vars().yvelocity = 0;
        vcx += finiteOr0(ev.vars().x - ev.anteriorX);
        vcy += finiteOr0(ev.vars().y - ev.anteriorY);
    }
    if (colMoves && int32_t(ev.vars().animpos) != ev.anteriorFrame) {
        col.vars().xvelocity = 0;
        col.vars().yvelocity = 0;
        vex += finiteOr0(col.vars().x - col.anteriorX);
        vey += finiteOr0(col.vars().y - col.anteriorY);
    }
    double total = m1 + m2;
    // Masses that vanish (a calculated mass of an empty picture) leave the motion as it was.
    if (!(total > 0) || !std::isfinite(total)) return 1;
    // Exchange along the normal n: h is twice the relative normal speed over the total mass. With
    // masses 1 and 1, n = (1, 0), vex 4 and vcx 0, h = -4, so vex becomes 0 and vcx becomes 4.
    double h = 2 * ((nx * vcx + ny * vcy) - (nx * vex + ny * vey)) / total;
    vex += m2 * h * nx;
    vey += m2 * h * ny;
    vcx -= m1 * h * nx;
    vcy -= m1 * h * ny;
    if (evMoves) {
        int32_t w = model_.width(ev), hh = model_.height(ev);
        limitVelocity(vex, vey, w, hh, roughlySquare(w, hh));
        // The multiplier is applied after the cap, so a multiplier above 1 can give a speed past
        // it.
        ev.vars().xvelocity = k1 * vex;
        ev.vars().yvelocity = k1 * vey;
    }
    if (colMoves) {
        int32_t w = model_.width(col), hh = model_.height(col);
        limitVelocity(vcx, vcy, w, hh, roughlySquare(w, hh));
        col.vars().xvelocity = k2 * vcx;
        col.vars().yvelocity = k2 * vcy;
    }
    return 1;
}

// Each actor in turn is moved to (x, y) and tested against every other active, collision-enabled
// actor, then put back before the next one. The first hit returns 0.
int CollisionPass::collisionFree(std::span<Actor *const> actors, int32_t x, int32_t y) {
    ActorRegistry &registry = model_.services().actors();
    for (Actor *actor : actors) {
        if (!actor->node) continue;
        int32_t backX = actor->node->localX(), backY = actor->node->localY();
        actor->node->setPosition(x, y);
        // Bounds are refreshed after the move so touching reads the new place, and refreshed again
        // after the actor is put back.
        refreshChanged();
        bool hit = false;
        for (ActorSerial serial : registry.allActors()) {
            Actor *other = model_.actor(serial);
            if (!other || other == actor || !other->active || !other->collisionEnabled) continue;
            if (touching(actor->node, other->node)) {
                hit = true;
                break;
            }
        }
        actor->node->setPosition(backX, backY);
        refreshChanged();
        if (hit) return 0;
    }
    return 1;
}

}  // namespace tessary
