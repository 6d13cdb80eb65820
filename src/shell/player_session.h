#pragma once
// One run of the player between SDL's start and end: the runtime, the window, the loaded game,
// the event loop and the shutdown in its fixed order.

#include <memory>
#include <string>

#include "data/load_result.h"
#include "shell/player_options.h"

namespace tessary {

class GameRuntime;
class InputReplay;
class RuntimeGameHost;
class SpriteEngine;

class PlayerSession {
public:
    explicit PlayerSession(const PlayerOptions &options);
    ~PlayerSession();
    // Returns the exit status.
    int run(const char *programPath, InputReplay &replay);

private:
    bool openWindow();
    bool loadGame(const char *programPath);
    // Says why on standard error; always false.
    static bool reportLoadFailure(const LoadResult &result);
    void runEventLoop(InputReplay &replay);
    void shutdown();

    const PlayerOptions &options_;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<RuntimeGameHost> host_;
    std::unique_ptr<SpriteEngine> engine_;
    int videoDepth_ = 0;
};

}  // namespace tessary
