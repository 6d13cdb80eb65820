/*
 * Keeps include directories in insertion order. Each entry is stamped with a sequence number from
 * a counter that only grows, so a mark taken earlier removes exactly the entries added after it.
 */
#include "script/preprocess/include_path_list.h"

#include <algorithm>

namespace tessary {

bool IncludePathList::add(std::string_view path) {
    if (path.empty()) return false;
    auto same = [path](const Entry &e) { return e.path == path; };
    // Duplicates are found by exact string match, so two spellings of one directory are both kept.
    if (std::any_of(entries_.begin(), entries_.end(), same)) return false;
    entries_.push_back({std::string(path), nextSequence_++});
    return true;
}

bool IncludePathList::remove(std::string_view path) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [path](const Entry &e) { return e.path == path; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::vector<std::string> IncludePathList::paths() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const Entry &e : entries_) result.push_back(e.path);
    return result;
}

void IncludePathList::rollBack(std::uint64_t mark) {
    std::erase_if(entries_, [mark](const Entry &e) { return e.sequence >= mark; });
}

}  // namespace tessary
