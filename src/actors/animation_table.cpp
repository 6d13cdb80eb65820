/*
 * Entries are kept in insertion order and each name maps to its position, so every lookup goes
 * from name to position to entry. add never replaces: a second entry of an existing name is
 * dropped and the first one is returned.
 */
#include "actors/animation_table.h"

#include <string_view>

namespace tessary {

AnimationEntry *AnimationTable::find(const RtString &name) { return at(positionOf(name)); }

int32_t AnimationTable::positionOf(const RtString &name) const {
    // The name's characters and length are viewed rather than copied, and the map's transparent
    // comparator compares the view without building a std::string.
    auto found = positions_.find(std::string_view(name.c_str(), size_t(name.length())));
    return found == positions_.end() ? -1 : found->second;
}

AnimationEntry *AnimationTable::at(int32_t position) {
    if (position < 0 || position >= size()) return nullptr;
    return entries_[size_t(position)].get();
}

AnimationEntry &AnimationTable::add(AnimationEntry entry) {
    if (AnimationEntry *existing = find(entry.name())) return *existing;
    positions_.emplace(entry.name().str(), size());
    entries_.push_back(std::make_unique<AnimationEntry>(std::move(entry)));
    return *entries_.back();
}

}  // namespace tessary
