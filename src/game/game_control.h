#pragma once
// What a running game asks of the player itself: keeping variables across runs, moving to another
// game, ending, and opening a document or web address. Each acts only in game mode; outside it
// each does nothing and returns 0.

#include "data/rt_string.h"

namespace tessary {

class GameControl {
public:
    virtual ~GameControl() = default;
    virtual void saveVars(const RtString &file, const RtString &group) = 0;
    virtual void loadVars(const RtString &file, const RtString &group) = 0;
    // Queues the switch, made once the current script and frame have finished: 1 when queued,
    // 0 for a null path.
    virtual int loadGame(const char *gamePath) = 0;
    // Asks the player to end: 1.
    virtual int exitGame() = 0;
    // Hands the text to the desktop's opener and does not wait for it.
    virtual void openUrl(const char *url) = 0;
};

}  // namespace tessary
