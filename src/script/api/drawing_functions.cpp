// The drawing functions act on the event actor: its canvas and pen for the pen functions (nothing
// for an actor that is not a canvas actor), its node for the coordinate conversions. Unlike the
// rest of the game API they act outside play mode too.
#include <algorithm>
#include <cstring>

#include "actors/actor.h"
#include "game/game_services.h"
#include "render/canvas_pen.h"
#include "render/canvas_resource.h"
#include "render/tree_node.h"
#include "script/api/game_api_functions.h"
#include "script/api/runtime_game_access.h"
#include "script/api/script_runner.h"
#include "script/library/c_library_access.h"

namespace tessary {

namespace {

using Context = std::shared_ptr<GameApiContext>;

// Null unless the event actor is live, is a canvas actor and has a canvas. The pen functions test
// this before touching either a->canvas or a->pen.
Actor *canvasActor(const GameApiContext &context) {
    Actor *actor = runningEventActor(context);
    return actor && actor->isKind(ActorKind::canvas) && actor->canvas ? actor : nullptr;
}

// A script's extreme coordinate stays an int instead of wrapping.
int32_t saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Both coordinates through their pointers, read and written back only when both are usable; null
// pointers mean nothing is asked.
template <typename Convert>
void convertThroughPointers(BuiltinCall &c, const GameApiContext &context, Convert convert) {
    // Each pointer must pass the checked access for 4 bytes before anything is read. The actor is
    // looked up only after both pass.
    SafePointer px = c.pointerArgument(0), py = c.pointerArgument(1);
    if (px.address == 0 || py.address == 0) return;
    ScriptLibraryAccess access(c);
    unsigned char *x = access.checked(px, sizeof(int32_t), "READ");
    if (!x) return;
    unsigned char *y = access.checked(py, sizeof(int32_t), "READ");
    if (!y) return;
    Actor *actor = runningEventActor(context);
    if (!actor || !actor->node) return;
    int32_t vx, vy;
    // memcpy is used because a script pointer need not be aligned for int32_t.
    std::memcpy(&vx, x, sizeof vx);
    std::memcpy(&vy, y, sizeof vy);
    // Both values are converted together and written back only after the conversion, so x never
    // holds a half-converted state.
    convert(*actor->node, vx, vy);
    std::memcpy(x, &vx, sizeof vx);
    std::memcpy(y, &vy, sizeof vy);
}

// Each pen function first calls canvasActor. On a non-canvas event actor they return without
// effect and without reporting an error.
void addPenFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    out.push_back(
        {"setpen", "void setpen(int r, int g, int b, double transp, int pensize);", [context](BuiltinCall &c) {
             if (Actor *a = canvasActor(*context))
                 setPen(a->pen, c.intArgument(0), c.intArgument(1), c.intArgument(2), c.doubleArgument(3),
                        c.intArgument(4));
         }});
    out.push_back({"moveto", "void moveto(int x, int y);", [context](BuiltinCall &c) {
                       if (Actor *a = canvasActor(*context)) movePen(a->pen, c.intArgument(0), c.intArgument(1));
                   }});
    out.push_back({"lineto", "void lineto(int x, int y);", [context](BuiltinCall &c) {
                       if (Actor *a = canvasActor(*context))
                           lineTo(*a->canvas, a->pen, c.intArgument(0), c.intArgument(1));
                   }});
    out.push_back({"putpixel", "void putpixel(int x, int y);", [context](BuiltinCall &c) {
                       if (Actor *a = canvasActor(*context))
                           putPixel(*a->canvas, a->pen, c.intArgument(0), c.intArgument(1));
                   }});
    out.push_back({"erase", "void erase(int r, int g, int b, double transp);", [context](BuiltinCall &c) {
                       if (Actor *a = canvasActor(*context))
                           eraseCanvas(*a->canvas, c.intArgument(0), c.intArgument(1), c.intArgument(2),
                                       c.doubleArgument(3));
                   }});
    out.push_back({"savecanvas", "void savecanvas();", [context](BuiltinCall &) {
                       if (Actor *a = canvasActor(*context)) saveCanvas(*a->canvas);
                   }});
    out.push_back({"restorecanvas", "void restorecanvas();", [context](BuiltinCall &) {
                       if (Actor *a = canvasActor(*context)) restoreCanvas(*a->canvas);
                   }});
}

}  // namespace

// Needs a game access, a runner and a live event serial. A serial whose actor has been destroyed
// gives null instead of a dangling actor.
Actor *runningEventActor(const GameApiContext &context) {
    GameServices *services = context.access ? context.access->services() : nullptr;
    ActorSerial serial = context.runner ? context.runner->eventActor() : kNoActor;
    if (!services || serial == kNoActor || !services->actors().isLive(serial)) return nullptr;
    return services->actors().actor(serial);
}

void addDrawingFunctions(std::vector<CLibraryFunction> &out, const Context &context) {
    out.push_back({"screen_to_actor", "void screen_to_actor(int *x, int *y);", [context](BuiltinCall &c) {
                       convertThroughPointers(c, *context, [](const TreeNode &node, int32_t &x, int32_t &y) {
                           // The subtraction is widened to 64 bits before clamping. For example,
                           // with the node at screen x 100, x = 130 becomes 30, and x = INT32_MIN
                           // becomes INT32_MIN instead of wrapping.
                           x = saturated(int64_t(x) - node.screenX());
                           y = saturated(int64_t(y) - node.screenY());
                       });
                   }});
    out.push_back({"actor_to_screen", "void actor_to_screen(int *x, int *y);", [context](BuiltinCall &c) {
                       convertThroughPointers(c, *context, [](const TreeNode &node, int32_t &x, int32_t &y) {
                           // This is the inverse of screen_to_actor. With the node at screen x
                           // 100, x = 30 becomes 130, and x = INT32_MAX stays INT32_MAX.
                           x = saturated(int64_t(node.screenX()) + x);
                           y = saturated(int64_t(node.screenY()) + y);
                       });
                   }});
    addPenFunctions(out, context);
}

}  // namespace tessary
