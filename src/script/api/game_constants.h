#pragma once
// The constants the game API gives scripts, defined as macros.

namespace tessary {

class ScriptEngine;

// Axes, path states, enable states, physical response, music priorities, event masks and sizes.
void defineGameConstants(ScriptEngine &engine);
// The key codes of the keyboard events the player delivers, as KEY_ macros.
void defineKeyConstants(ScriptEngine &engine);

}  // namespace tessary
