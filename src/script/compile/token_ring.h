#pragma once

#include <array>

#include "script/compile/token.h"

namespace tessary {

// Three token records: the current one and up to two that were pushed back and are delivered
// again, in order, before anything new is scanned.
class TokenRing {
public:
    // Makes the next record current. Returns true when it is a pushed-back record (already filled);
    // false when the caller must scan a new token into current().
    bool advance() {
        current_ = (current_ + 1) % kSize;
        if (pushedBack_ > 0) {
            --pushedBack_;
            return true;
        }
        return false;
    }
    // Returns the current record to the ring; false (and nothing happens) when two are already back.
    bool pushBack() {
        if (pushedBack_ >= kSize - 1) return false;
        current_ = (current_ + kSize - 1) % kSize;
        ++pushedBack_;
        return true;
    }
    Token &current() { return records_[current_]; }
    const Token &current() const { return records_[current_]; }
    int pushedBack() const { return pushedBack_; }
    void clear() {
        pushedBack_ = 0;
        records_ = {};
    }

private:
    static constexpr int kSize = 3;
    std::array<Token, kSize> records_{};
    int current_ = 0;
    int pushedBack_ = 0;
};

}  // namespace tessary
