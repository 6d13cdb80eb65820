#pragma once
// Readers for the sections of a game file. Each reads at the stream's position, checks every count
// against the bytes left before looping over it, and returns false (with the SDL error string set)
// when the section is cut short or cannot fit in the file.

#include <cstdint>
#include <vector>

#include "data/game_file_format.h"
#include "data/guarded_read_stream.h"

namespace tessary {

// Sets the stored-string layout for a game file of format `version`: names are length-prefixed
// after version 14 and scrambled after version 15.
void publishGameFormatVersion(uint32_t version);

// 32-bit count, then {name, 32-bit position}. Positions other than 0 get `baseOffset` added and
// must lie inside the stream.
bool readIndexSection(GuardedReadStream &in, uint32_t baseOffset, std::vector<GameFileIndexEntry> &entries);
bool readActorVariableSection(GuardedReadStream &in, std::vector<ActorVariableDeclaration> &declarations);
bool readRegionSection(GuardedReadStream &in, std::vector<RegionRecord> &regions);
bool readGlobalCodeSection(GuardedReadStream &in, std::vector<GlobalCodeItem> &items);
bool readGameVariableSection(GuardedReadStream &in, uint32_t version, std::vector<GameVariableRecord> &variables);
bool readTimerSection(GuardedReadStream &in, uint32_t version, std::vector<TimerRecord> &timers);
// The settings block of the indexed layout. `settings` comes in holding the values to keep for
// fields the version does not store (suspend when inactive); other absent fields get their defaults.
bool readSettingsSection(GuardedReadStream &in, uint32_t version, GameSettings &settings);

// The sequential layout's pieces.
bool readSequentialVariable(GuardedReadStream &in, uint32_t version, GameVariableRecord &variable);
bool readSequentialTimer(GuardedReadStream &in, TimerRecord &timer);
bool readSequentialSettings(GuardedReadStream &in, uint32_t version, GameSettings &settings);

// Reads everything of the indexed layout after the writer version into `contents`.
bool readIndexedGameFile(GuardedReadStream &in, uint32_t baseOffset, GameFileContents &contents);

// A whole game file of the indexed layout from the stream's position, for tools: publishes the
// format version to the stored-string state, checks both versions and reads every section. The
// format version is filled in even when the file is refused (a sequential or too new file).
bool readGameFileContents(SDL_RWops *stream, uint32_t baseOffset, GameFileContents &contents);

}  // namespace tessary
