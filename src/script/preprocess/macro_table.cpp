/*
 * Holds the macro definitions. entries_ owns each MacroEntry in creation order, and byName_ maps
 * names to entries through keys that view each entry's own name. define gives each new entry a
 * hash and a rising sequence number. rollBack uses that number to remove later entries from the
 * back, and every removal goes through removeAt so the two containers stay in step.
 */
#include "script/preprocess/macro_table.h"

#include <algorithm>

namespace tessary {

std::uint32_t MacroTable::hashName(std::string_view name) {
    std::uint32_t sum = 0;
    // For example, "abcde" adds the word built from a, b, c, d to the word of e alone; the sum
    // wraps modulo 2^32.
    for (std::size_t i = 0; i < name.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < 4 && i + b < name.size(); ++b) {
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i + b])) << (8 * b);
        }
        sum += word;
    }
    return sum;
}

const MacroEntry *MacroTable::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

MacroTable::DefineResult MacroTable::define(MacroEntry entry) {
    // An existing definition is never replaced; definingFile is not part of the comparison.
    if (const MacroEntry *old = find(entry.name)) {
        const bool same =
            old->parameterCount == entry.parameterCount && old->body == entry.body && old->kind == entry.kind;
        return same ? DefineResult::Identical : DefineResult::Conflict;
    }
    entry.nameHash = hashName(entry.name);
    entry.sequence = nextSequence_++;
    // The entry moves to the heap before it is indexed, so the map key views a name whose address
    // stays fixed as entries_ grows.
    auto owned = std::make_unique<MacroEntry>(std::move(entry));
    byName_.emplace(owned->name, owned.get());
    entries_.push_back(std::move(owned));
    return DefineResult::Added;
}

bool MacroTable::undefine(std::string_view name) {
    const MacroEntry *entry = find(name);
    if (entry == nullptr) return false;
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [entry](const auto &owned) { return owned.get() == entry; });
    removeAt(static_cast<std::size_t>(it - entries_.begin()));
    return true;
}

void MacroTable::rollBack(std::uint64_t mark) {
    // Entries are in creation order, so everything from the mark on is at the end.
    while (!entries_.empty() && entries_.back()->sequence >= mark) removeAt(entries_.size() - 1);
}

void MacroTable::removeAt(std::size_t index) {
    // The map entry is erased first, while the name string its key views still exists.
    byName_.erase(entries_[index]->name);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace tessary
