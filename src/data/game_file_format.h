#pragma once
// What a game file holds, as plain records: the four name indexes, the actor variable declarations,
// the activation regions, global code, game variables, timers, the next depth counter and the
// settings. The format versions that change the layout are named here once.

#include <cstdint>
#include <vector>

#include "data/game_settings.h"
#include "data/rt_string.h"

namespace tessary {

namespace game_format {
// Versions up to this one use the sequential layout; later ones the indexed layout.
constexpr uint32_t kLastSequential = 8;
constexpr uint32_t kNewest = 29;
constexpr uint32_t kNewestWriter = 0x01020700;

// The indexed layout's version boundaries, each "present from this version on".
constexpr uint32_t kFullTimers = 11;
constexpr uint32_t kActorVariables = 12;
constexpr uint32_t kEarlyGlobalCode = 13;  // read before the game variables ...
constexpr uint32_t kLateGlobalCode = 22;   // ... and after them from here on
constexpr uint32_t kKeyRemaps = 18;
constexpr uint32_t kNextDepth = 21;
constexpr uint32_t kFullVariables = 24;
constexpr uint32_t kColours = 25;  // grid colours and background colour
constexpr uint32_t kSuspendFlag = 27;
constexpr uint32_t kViewMargin = 28;
constexpr uint32_t kReservedByte = 29;
// Stored names are length-prefixed from here on, and scrambled from the next version.
constexpr uint32_t kLengthPrefixedNames = 15;
constexpr uint32_t kScrambledNames = 16;
// The sequential layout: a type byte per variable, and the two texts in the settings.
constexpr uint32_t kSequentialVariableType = 2;
constexpr uint32_t kSequentialTexts = 5;
}  // namespace game_format

// One entry of an event-set, path, script or actor index. Positions are absolute in the stream the
// file was read from; 0 means the entry has no record.
struct GameFileIndexEntry {
    RtString name;
    uint32_t position = 0;
};

// A member the game adds to every actor's script record: 0 long, 1 double, 2 text.
struct ActorVariableDeclaration {
    RtString name;
    uint8_t type = 0;
};

// An activation region as stored: its world box, whether it is the current region, and the keys of
// the actors placed in it.
struct RegionRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool current = false;
    std::vector<RtString> memberKeys;
};

// A named item of global script code.
struct GlobalCodeItem {
    RtString name;
    RtString text;
};

// A global variable of the game: 0 integer, 1 real, 2 text; an array size of 0 or less is a single
// value. The stored size is read and kept; the script system decides the real size.
struct GameVariableRecord {
    RtString name;
    uint8_t type = 0;
    int32_t arraySize = 0;
    int32_t storedSize = 0;
    RtString saveGroup;
};

struct TimerRecord {
    RtString name;
    int32_t firstInterval = 0;
    int32_t secondInterval = 0;
    int32_t repeatCount = 0;
    uint8_t type = 0;
};

// Timer records that the game never runs are dropped when loaded: no first interval, a random timer
// (type 1) whose lower bound (the second interval) lies above the first, or a repeat count that is
// neither "for ever" (-10) nor positive.
bool timerIsUsable(const TimerRecord &timer);
// A timer stored by the oldest layouts as one 16-bit interval.
TimerRecord shortTimerRecord(RtString name, uint16_t interval);
constexpr int32_t kTimerRepeatForever = -10;

// The tables of a game file of the indexed layout. The reader keeps index entries (positions of
// records read on demand); the writer holds the records themselves.
template <typename Entry>
struct GameFileTables {
    uint32_t formatVersion = game_format::kNewest;
    uint32_t writerVersion = game_format::kNewestWriter;
    std::vector<Entry> eventSets;
    std::vector<Entry> paths;
    std::vector<Entry> scripts;
    // Keys "name.clone".
    std::vector<Entry> actors;
    std::vector<ActorVariableDeclaration> actorVariables;
    std::vector<RegionRecord> regions;
    std::vector<GlobalCodeItem> globalCode;
    std::vector<GameVariableRecord> variables;
    std::vector<TimerRecord> timers;
    int32_t nextDepth = 0;
    GameSettings settings;
};

// A whole game file as read.
using GameFileContents = GameFileTables<GameFileIndexEntry>;

}  // namespace tessary
