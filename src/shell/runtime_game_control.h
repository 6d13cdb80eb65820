#pragma once
// The runtime's answers to a game's requests for saved variables, another game, exit and opening
// an address.

#include "game/game_control.h"

namespace tessary {

class GameRuntime;

class RuntimeGameControl : public GameControl {
public:
    explicit RuntimeGameControl(GameRuntime &runtime) : runtime_(runtime) {}

    void saveVars(const RtString &file, const RtString &group) override;
    void loadVars(const RtString &file, const RtString &group) override;
    int loadGame(const char *gamePath) override;
    int exitGame() override;
    void openUrl(const char *url) override;

private:
    GameRuntime &runtime_;
};

// Starts the desktop's opener (xdg-open, found on the PATH) on `url` as its one argument, with no
// shell between, its output discarded, and returns without waiting. False when it cannot start.
bool startUrlOpener(const char *url);

}  // namespace tessary
