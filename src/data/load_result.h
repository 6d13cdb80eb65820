#pragma once
// The outcome of loading something from outside data: success, or a failure with the reason a
// person can act on. Loaders return it instead of leaving the reason in a global error string that
// a later call (opening the audio device, say) may clear.

#include <string>
#include <utility>

namespace tessary {

class [[nodiscard]] LoadResult {
public:
    static LoadResult success() { return LoadResult(true, {}); }
    static LoadResult failure(std::string reason) { return LoadResult(false, std::move(reason)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty on success.
    const std::string &reason() const { return reason_; }

private:
    LoadResult(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}
    bool ok_;
    std::string reason_;
};

}  // namespace tessary
