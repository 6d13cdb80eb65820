#pragma once

#include <vector>

namespace tessary {

// The open #if chains of a unit. Each level remembers whether the enclosing region is kept, whether
// one of its branches has been taken, whether #else was seen, and whether the current branch is kept.
class ConditionalStack {
public:
    // True when lines at this point are kept (every open level is in a kept branch).
    bool active() const { return levels_.empty() || levels_.back().keeping; }

    // Opens a chain; the condition only matters when the enclosing region is kept.
    void pushIf(bool condition) {
        const bool parent = active();
        levels_.push_back({parent, parent && condition, parent && condition, false});
    }
    // True when an #elif at this point must have its condition evaluated.
    bool elifNeedsCondition() const {
        return !levels_.empty() && levels_.back().parentActive && !levels_.back().taken && !levels_.back().elseSeen;
    }
    // Each returns false when there is no open chain to continue (or #else was already seen).
    bool elseIf(bool condition) {
        if (levels_.empty() || levels_.back().elseSeen) return false;
        Level &level = levels_.back();
        level.keeping = level.parentActive && !level.taken && condition;
        level.taken = level.taken || level.keeping;
        return true;
    }
    bool elseBranch() {
        if (levels_.empty() || levels_.back().elseSeen) return false;
        Level &level = levels_.back();
        level.keeping = level.parentActive && !level.taken;
        level.taken = true;
        level.elseSeen = true;
        return true;
    }
    bool endIf() {
        if (levels_.empty()) return false;
        levels_.pop_back();
        return true;
    }

    bool empty() const { return levels_.empty(); }
    void clear() { levels_.clear(); }

private:
    struct Level {
        bool parentActive;
        bool taken;
        bool keeping;
        bool elseSeen;
    };
    std::vector<Level> levels_;
};

}  // namespace tessary
