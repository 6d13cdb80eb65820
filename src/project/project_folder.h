#pragma once
// The files of a project folder. Paths named by game.json are relative and stay inside the folder:
// a project can neither read nor (when unpacked) write anywhere else.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "project/project_error.h"

namespace tessary {

// True for a relative path without "..", empty or absolute parts, using '/' only.
bool isSafeProjectPath(const std::string &path);

// Reading side: a folder on disk.
class ProjectFolder {
public:
    explicit ProjectFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path &root() const { return root_; }
    std::filesystem::path resolve(const std::string &relative) const { return root_ / relative; }
    // The bytes of a project file; `where` is the JSON path that named it, for the error.
    [[nodiscard]] bool read(const std::string &relative, const std::string &where, std::vector<uint8_t> &bytes,
                            ProjectError &error) const;

private:
    std::filesystem::path root_;
};

// Writing side: the files of a project being made, held until all of it is ready, then written at once.
class ProjectFiles {
public:
    // Keeps `preferred` when it is safe and free, otherwise a free name in `fallbackFolder`.
    std::string claim(const std::string &preferred, const std::string &fallbackFolder, const std::string &extension);
    void put(const std::string &relative, std::vector<uint8_t> bytes) { files_[relative] = std::move(bytes); }
    void put(const std::string &relative, const std::string &text) {
        files_[relative] = std::vector<uint8_t>(text.begin(), text.end());
    }
    bool has(const std::string &relative) const { return files_.count(relative) != 0; }
    // The bytes held for a file, or null.
    const std::vector<uint8_t> *find(const std::string &relative) const {
        auto found = files_.find(relative);
        return found == files_.end() ? nullptr : &found->second;
    }
    // Writes every file below `root`; false with the reason when one cannot be written.
    [[nodiscard]] bool writeAll(const std::filesystem::path &root, std::string &reason) const;

private:
    std::map<std::string, std::vector<uint8_t>> files_;
};

}  // namespace tessary
