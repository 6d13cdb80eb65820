/*
 * Replaces a file in one step by writing the bytes to a uniquely named sibling from mkstemp,
 * syncing and closing it, then renaming it over the target. writeAll loops until every byte is
 * written. After a successful rename, directoryOf and syncDirectory flush the directory entry too.
 */
#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tessary {

namespace {

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried; a write of zero bytes counts as failure,
        // which ends the loop instead of spinning.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(size_t(written));
    }
    return true;
}

// A path without a slash names a file in the current directory; "/file" gives "/" rather than an
// empty string.
std::string directoryOf(const std::string &path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself reaches the disk only when the directory is synced too.
void syncDirectory(const std::string &directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool replaceFileAtomically(const std::string &path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    std::string pattern = path + ".tmp-XXXXXX";
    // mkstemp rewrites the six X's in place, so it needs a writable, NUL-terminated buffer of its
    // own.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    // A temporary file is private; the saved file is an ordinary one.
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close runs even after a failed write, so the descriptor is always released; a failing close
    // also fails the save.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
}

}  // namespace tessary
