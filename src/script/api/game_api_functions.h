#pragma once
// The game API as scripts call it: input, the actions, game control and the functions that hand
// scripts actor records.

#include <memory>
#include <vector>

#include "script/library/c_library.h"

namespace tessary {

class ScriptBindings;
class ScriptRunner;
class RuntimeGameAccess;
class ActorOperations;
class ActorQueries;
class Actor;

// What the natives reach; filled in once the engine and the runner exist.
struct GameApiContext {
    ScriptBindings *bindings = nullptr;
    ScriptRunner *runner = nullptr;
    RuntimeGameAccess *access = nullptr;
    ActorOperations *operations = nullptr;  // the actor model's, once it offers them
    ActorQueries *queries = nullptr;        // where actors are drawn, for getactor and the collision list
    uint32_t keyStateBlock = 0;             // 418 bytes
    uint32_t keyTextBlock = 0;              // kKeyTextBytes
    uint32_t collisionArray = 0;            // the last getAllActorsInCollision result, freed by the next
    static constexpr uint32_t kKeyStateBytes = 418;
    static constexpr uint32_t kKeyTextBytes = 64;
};

// The event actor of the script run in progress, when it is alive.
Actor *runningEventActor(const GameApiContext &context);

void addGameFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<GameApiContext> &context);
void addActorFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<GameApiContext> &context);
// setpen, moveto, lineto, putpixel, erase, savecanvas, restorecanvas on the event actor's canvas, and
// the conversions between window and actor coordinates.
void addDrawingFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<GameApiContext> &context);

}  // namespace tessary
