#pragma once
// The animations of an actor name: plain animations (actions of the name's sprite resource) and
// sequences (chosen frames of a plain animation in a given order), in insertion order, shared by
// every actor of the name.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/rt_string.h"

namespace tessary {

struct AnimationDefinition {
    RtString name;
    RtString imageFile;
    uint16_t framesAcross = 1;
    uint16_t framesDown = 1;
    uint16_t gridA = 0;
    uint16_t gridB = 0;
    uint16_t frameRate = 0;
};

struct AnimationSequence {
    RtString sourceAnimation;
    RtString name;
    std::vector<uint16_t> frames;
    uint16_t frameRate = 0;
    // Index in frames of the frame last shown; shared by every actor of the name.
    int32_t position = -1;
    double accumulator = 0;
};

struct AnimationEntry {
    bool isSequence = false;
    AnimationDefinition plain;
    AnimationSequence sequence;
    const RtString &name() const { return isSequence ? sequence.name : plain.name; }
};

class AnimationTable {
public:
    static constexpr int32_t kBuiltinCount = 2;

    // The entry of that name, or null.
    AnimationEntry *find(const RtString &name);
    // Position in insertion order; -1 when absent.
    int32_t positionOf(const RtString &name) const;
    AnimationEntry *at(int32_t position);
    int32_t size() const { return int32_t(entries_.size()); }
    // Appends unless an entry of that name exists; returns the entry of that name.
    AnimationEntry &add(AnimationEntry entry);

    int32_t users = 0;

private:
    std::vector<std::unique_ptr<AnimationEntry>> entries_;
    // Looked up by every actor's animation every frame: found by a view of the name, without a copy.
    std::map<std::string, int32_t, std::less<>> positions_;
};

}  // namespace tessary
