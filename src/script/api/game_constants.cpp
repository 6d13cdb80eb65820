/*
 * Registers the game's named constants with a script engine as preprocessor macros. Each value
 * becomes text of the form NAME=VALUE and goes to the engine's defineMacro. Most names come from
 * two fixed tables. The digit, letter, function-key and auxiliary key codes are produced by loops
 * from a base value. Both functions only add macros, so the order of calls between them does not
 * matter.
 */
#include "script/api/game_constants.h"

#include <string>

#include "script/script_engine.h"

namespace tessary {

namespace {

// The value is a signed long so that entries such as EVENTALL and EOF can hold -1.
struct NamedValue {
    const char *name;
    long value;
};

constexpr NamedValue kGameConstants[] = {
    {"BOTH_AXIS", 0},
    {"X_AXIS", 1},
    {"Y_AXIS", 2},
    {"NONE_AXIS", 3},
    {"FORWARD", 4},
    {"BACKWARD", 5},
    {"STOPPED", 6},
    {"CUSTOM", 7},
    {"NO_CHANGE", 8},
    {"DISABLE", 0},
    {"ENABLE", 1},
    {"DONT_DRAW_ONLY", 2},
    {"MOVE_EVENT_ACTOR_ONLY", 0},
    {"MOVE_COLLIDE_ACTOR_ONLY", 1},
    {"MOVE_BOTH_ACTORS", 2},
    {"USE_CALCULATED_MASS", 3},
    {"USE_SPECIFIED_MASS", 4},
    {"HIGH_PRIORITY_MUSIC", 0},
    {"MEDIUM_PRIORITY_MUSIC", 1},
    {"LOW_PRIORITY_MUSIC", 2},
    {"EVENTMOUSEBUTTONDOWN", 1},
    {"EVENTMOUSEBUTTONUP", 2},
    {"EVENTANIMATION", 8},
    {"EVENTANIMATIONFINISH", 16},
    {"EVENTPATHFINISH", 32},
    {"EVENTKEYDOWN", 256},
    {"EVENTKEYUP", 512},
    {"EVENTTIMER", 1024},
    {"EVENTCOLLISION", 4096},
    {"EVENTCREATE", 8192},
    {"EVENTDESTROYACTOR", 16384},
    {"EVENTOUTOFVISION", 32768},
    {"EVENTACTIVATIONEVENT", 65536},
    {"EVENTCOLLISIONFINISH", 131072},
    {"EVENTALL", -1},
    {"MAX_SCRIPTTEXT", 256},
    {"ACTOR_NAME", 33},
    {"CLONE_NAME", 42},
    {"EOF", -1},
    {"NULL", 0},
    {"SEEK_SET", 0},
    {"SEEK_CUR", 1},
    {"SEEK_END", 2},
};

// Only the irregular codes are listed here; defineKeyConstants prefixes each name with KEY_ and
// adds the regular runs itself.
constexpr NamedValue kNamedKeys[] = {
    {"BACKSPACE", 8},      {"TAB", 9},           {"CLEAR", 12},         {"RETURN", 13},
    {"PAUSE", 19},         {"ESCAPE", 27},       {"SPACE", 32},         {"EXCLAIM", 33},
    {"QUOTEDBL", 34},      {"HASH", 35},         {"DOLLAR", 36},        {"AMPERSAND", 38},
    {"QUOTE", 39},         {"LEFTPAREN", 40},    {"RIGHTPAREN", 41},    {"ASTERISK", 42},
    {"PLUS", 43},          {"COMMA", 44},        {"MINUS", 45},         {"PERIOD", 46},
    {"SLASH", 47},         {"COLON", 58},        {"SEMICOLON", 59},     {"LESS", 60},
    {"EQUALS", 61},        {"GREATER", 62},      {"QUESTION", 63},      {"AT", 64},
    {"LEFTBRACKET", 91},   {"BACKSLASH", 92},    {"RIGHTBRACKET", 93},  {"CARET", 94},
    {"UNDERSCORE", 95},    {"BACKQUOTE", 96},    {"PAD_PERIOD", 266},   {"PAD_DIVIDE", 267},
    {"PAD_MULTIPLY", 268}, {"PAD_MINUS", 269},   {"PAD_PLUS", 270},     {"PAD_ENTER", 271},
    {"PAD_EQUALS", 272},   {"UP", 273},          {"DOWN", 274},         {"RIGHT", 275},
    {"LEFT", 276},         {"INSERT", 277},      {"HOME", 278},         {"END", 279},
    {"PAGEUP", 280},       {"PAGEDOWN", 281},    {"NUMLOCK", 300},      {"CAPSLOCK", 301},
    {"SCROLLOCK", 302},    {"RSHIFT", 303},      {"LSHIFT", 304},       {"RCTRL", 305},
    {"LCTRL", 306},        {"RALT", 307},        {"LALT", 308},         {"RMETA", 309},
    {"LMETA", 310},        {"LWINDOWS", 311},    {"RWINDOWS", 312},     {"ALT_GR", 313},
    {"HELP", 315},         {"PRINT", 316},       {"SYSREQ", 317},       {"BREAK", 318},
    {"MENU", 319},         {"MAC_POWER", 320},   {"EURO", 321},         {"POCKET_UP", 400},
    {"POCKET_DOWN", 401},  {"POCKET_LEFT", 402}, {"POCKET_RIGHT", 403}, {"POCKET_A", 404},
    {"POCKET_B", 405},     {"POCKET_C", 406},    {"POCKET_START", 407},
};

// Builds the definition text from the number, so ("KEY_a", 97) becomes "KEY_a=97" and ("EVENTALL",
// -1) becomes "EVENTALL=-1".
void defineValue(ScriptEngine &engine, const std::string &name, long value) {
    engine.defineMacro(name + "=" + std::to_string(value));
}

}  // namespace

void defineGameConstants(ScriptEngine &engine) {
    for (const NamedValue &c : kGameConstants) defineValue(engine, c.name, c.value);
    // This one is defined directly as text because the table only holds integers.
    engine.defineMacro("HUGE_VAL=1.0e38");
}

void defineKeyConstants(ScriptEngine &engine) {
    for (const NamedValue &k : kNamedKeys) defineValue(engine, std::string("KEY_") + k.name, k.value);
    // Digits map to their character codes, so KEY_0 is 48 and KEY_9 is 57. Keypad digits run from
    // 256 to 265, just below KEY_PAD_PERIOD at 266.
    for (int d = 0; d <= 9; ++d) {
        defineValue(engine, "KEY_" + std::to_string(d), 48 + d);
        defineValue(engine, "KEY_PAD_" + std::to_string(d), 256 + d);
    }
    // Letters are lower case only and take their character code, so KEY_a is 97 and KEY_z is 122.
    for (char c = 'a'; c <= 'z'; ++c) defineValue(engine, std::string("KEY_") + c, c);
    // Function keys continue after KEY_PAGEDOWN at 281, so KEY_F1 is 282 and KEY_F15 is 296.
    for (int f = 1; f <= 15; ++f) defineValue(engine, "KEY_F" + std::to_string(f), 281 + f);
    // These continue after KEY_POCKET_START at 407 and cover 408 to 415.
    for (int a = 1; a <= 8; ++a) defineValue(engine, "KEY_POCKET_AUX" + std::to_string(a), 407 + a);
}

}  // namespace tessary
