#pragma once
// Writes a script action as the game file stores it at a given format version.

#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/stream.h"

namespace tessary {

struct ScriptRecordContent {
    std::string functionName;  // without the "ex" the oldest layout adds
    std::string source;        // the oldest layout stores one statement per line, '.' written as '_'
    std::vector<std::string> referencedActors;
};

void writeScriptRecord(SDL_RWops *out, const ScriptRecordContent &content, uint32_t formatVersion);
// The same under the stored-string state of the file being written (in a container the archive's
// version decides how strings are stored too).
void writeScriptRecord(SDL_RWops *out, const ScriptRecordContent &content, uint32_t formatVersion,
                       const StoredStringState &names);
std::vector<uint8_t> scriptRecordBytes(const ScriptRecordContent &content, uint32_t formatVersion,
                                       const StoredStringState &names);

}  // namespace tessary
