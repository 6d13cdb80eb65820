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

// What the natives reach; filled in once the engine and the runner exist.
struct GameApiContext {
    ScriptBindings *bindings = nullptr;
    ScriptRunner *runner = nullptr;
    RuntimeGameAccess *access = nullptr;
    ActorOperations *operations = nullptr;  // the actor model's, once it offers them
    uint32_t keyStateBlock = 0;             // 418 bytes
    uint32_t keyTextBlock = 0;              // kKeyTextBytes
    static constexpr uint32_t kKeyStateBytes = 418;
    static constexpr uint32_t kKeyTextBytes = 64;
};

void addGameFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<GameApiContext> &context);
void addActorFunctions(std::vector<CLibraryFunction> &out, const std::shared_ptr<GameApiContext> &context);

}  // namespace tessary
