#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// The directories searched by #include, in the order they were added.
class IncludePathList {
public:
    // False when the path is empty or already listed.
    bool add(std::string_view path);
    // False when the path is not listed.
    bool remove(std::string_view path);
    std::vector<std::string> paths() const;
    std::size_t size() const { return entries_.size(); }

    // Rolling back removes every path added after the mark was taken.
    std::uint64_t mark() const { return nextSequence_; }
    void rollBack(std::uint64_t mark);

private:
    struct Entry {
        std::string path;
        std::uint64_t sequence;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace tessary
