/*
 * Converts game file names between the backslash form kept in the data and a form the disk can
 * open. diskPath first tries the name as given. If that fails, it rebuilds the name part by part,
 * replacing only parts that do not exist with a case-insensitive match from the directory resolved
 * so far.
 */
#include "data/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

namespace tessary {

RtString normalizePath(const RtString &path) {
    std::string out;
    const char *text = path.c_str();
    out.reserve(size_t(path.length()));
    for (int32_t i = 0; i < path.length(); ++i) {
        char c = text[i] == '/' ? '\\' : text[i];
        // A separator right after another is dropped, so "a//b" becomes "a\b".
        if (c == '\\' && !out.empty() && out.back() == '\\') continue;
        out.push_back(c);
    }
    return RtString(std::string_view(out));
}

namespace {

bool exists(const std::string &path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool sameIgnoringCase(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both names must end together, so "abc" does not match "ab".
    return i == a.size() && b[i] == 0;
}

// The single entry of `directory` named `part` up to letter case; `part` itself when there is none or several.
std::string matchInDirectory(const std::string &directory, const std::string &part) {
    DIR *dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return part;
    std::string found;
    int matches = 0;
    while (dirent *entry = ::readdir(dir)) {
        if (sameIgnoringCase(part, entry->d_name)) {
            found = entry->d_name;
            ++matches;
        }
    }
    ::closedir(dir);
    return matches == 1 ? found : part;
}

}  // namespace

std::string diskPath(const char *path) {
    std::string slashed(path ? path : "");
    for (char &c : slashed)
        if (c == '\\') c = '/';
    if (slashed.empty() || exists(slashed)) return slashed;

    // Resolve one part at a time, so a directory of another letter case is found as well.
    std::string resolved;
    size_t start = 0;
    // An absolute path keeps its leading slash, and resolving parts starts after it.
    if (slashed[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= slashed.size()) {
        size_t end = slashed.find('/', start);
        if (end == std::string::npos) end = slashed.size();
        std::string part = slashed.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            std::string candidate = resolved + part;
            // The prefix already resolved is the directory that gets listed, so a corrected
            // directory name carries on to later parts.
            if (!exists(candidate)) part = matchInDirectory(resolved, part);
        }
        resolved += part;
        if (end < slashed.size()) resolved += '/';
        start = end + 1;
    }
    return resolved;
}

}  // namespace tessary
