/*
 * Checks project-relative paths and moves project files between disk and memory.
 * ProjectFolder::read loads one file named by game.json after the path check, and reports a
 * failure against the JSON path that named it. ProjectFiles gathers files in a map keyed by
 * relative path, hands out free names through claim, and writes the whole map below a root in one
 * pass with writeAll.
 */
#include "project/project_folder.h"

#include <fstream>
#include <system_error>

namespace tessary {

// Before splitting, the forms that could leave the folder or name another drive are refused: a
// leading '/', any backslash, any colon.
bool isSafeProjectPath(const std::string &path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // The loop runs while start <= size, so a trailing '/' yields one last empty part and is
    // refused; "a//b" has an empty middle part, and "a/../b" has a ".." part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ProjectFolder::read(const std::string &relative, const std::string &where, std::vector<uint8_t> &bytes,
                         ProjectError &error) const {
    // The path came from game.json, so an unsafe path is blamed on game.json at `where`.
    if (!isSafeProjectPath(relative))
        return error.set("game.json", where, "a relative path inside the project folder, not \"" + relative + "\"");
    std::ifstream in(resolve(relative), std::ios::binary);
    // A file that cannot be opened is blamed on the file itself, with the JSON path that named it.
    if (!in) return error.set(relative, "", "cannot be read (named at game.json " + where + ")");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // bad() catches a read that failed partway; reaching end of file alone is not an error.
    if (in.bad()) return error.set(relative, "", "cannot be read (named at game.json " + where + ")");
    return true;
}

std::string ProjectFiles::claim(const std::string &preferred, const std::string &fallbackFolder,
                                const std::string &extension) {
    // The claimed name is reserved at once with empty bytes, so a later claim of the same name
    // moves on; the caller then replaces the bytes with put.
    if (isSafeProjectPath(preferred) && !has(preferred)) {
        put(preferred, std::vector<uint8_t>());
        return preferred;
    }
    // Numbering starts at 1 and takes the first unused name, e.g. "resources/file-1.bin", then
    // "resources/file-2.bin".
    for (int n = 1;; ++n) {
        std::string name = fallbackFolder + "/file-" + std::to_string(n) + extension;
        if (!has(name)) {
            put(name, std::vector<uint8_t>());
            return name;
        }
    }
}

bool ProjectFiles::writeAll(const std::filesystem::path &root, std::string &reason) const {
    for (const auto &[relative, bytes] : files_) {
        std::filesystem::path path = root / relative;
        std::error_code ec;
        // A failure to create the folders is not reported here; it shows up as the open below
        // failing.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            reason = "cannot write " + path.string();
            return false;
        }
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            reason = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace tessary
