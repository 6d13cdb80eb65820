#pragma once
// Moving from the running game to the one it asked for.

namespace tessary {

class GameRuntime;
class RuntimeGameHost;

// Carries out the switch to the runtime's pending game, in the game's directory. An embedded game
// loads the container named (its extension replaced by ".dat", then ".exe", then none, beside the
// program); otherwise the game file is loaded and game mode starts again. False, with the reason on
// standard error, when the player must end: the target cannot be found, or a container fails to load.
bool switchGame(GameRuntime &runtime, RuntimeGameHost &host);

}  // namespace tessary
