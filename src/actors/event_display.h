#pragma once
// How an action's event is shown to people: the event's text, with its key when it has one.

#include <string>

#include "actors/action_record.h"

namespace tessary {

// "Draw actor", "Timer (tick)", "Key Down (32)", "Mouse Button Down (Left)",
// "Collision (Top Side of Rock)"; empty for a number that is no event.
std::string eventDisplay(const ActionRecord &action);
// A key code as shown: its number (key names need the video system, which tools do not start).
std::string keyDisplay(int32_t key);

}  // namespace tessary
