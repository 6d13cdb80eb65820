#pragma once
// A script action: the author's source, the function that wraps it and the actors it names.

#include <cstdint>
#include <string>
#include <vector>

#include "data/guarded_read_stream.h"

namespace tessary {

// Bits of the needs passed to the actor variable exchange.
constexpr int kNeedsSize = 1;
constexpr int kNeedsAngle = 2;
constexpr int kNeedsDirectionalVelocity = 4;

struct ScriptAction {
    std::string functionName;
    std::string source;
    std::vector<std::string> referencedActors;
    int syncFlags = 0;
    bool compiled = false;
    double musicVolumeAtStart = 0;
};

// Reads one action as stored at `formatVersion`; false (and `in` failed) when the data is short.
[[nodiscard]] bool readScriptAction(GuardedReadStream &in, uint32_t formatVersion, ScriptAction &action);

// The needs bits the source asks for.
int syncFlagsOf(const std::string &source);
// The actors a script reaches by name when no list is stored: every name of `actorNames` that occurs in
// the text (a plain substring test), then `collide`, `creator` and `parent` when the text has them.
std::vector<std::string> referencedActorsOf(const std::string &source, const std::vector<std::string> &actorNames);
// Tried as a condition first: one statement ending the text, with a comparison in it.
bool looksLikeCondition(const std::string &source);

}  // namespace tessary
