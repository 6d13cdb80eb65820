/*
 * Serves files embedded in a container as read-only SDL streams, each a window onto the one shared
 * container stream. readEmbeddedFileTable parses and bounds-checks the table. install indexes the
 * entries by backslashed name and records the container. open hands out a Window over one entry.
 * Every seek and read takes the recursive container lock and positions the shared stream itself.
 * Installing or forgetting a container bumps a generation counter, so streams opened before it
 * stop reading, while closing them still frees their windows.
 */
#include "data/embedded_file.h"

#include <algorithm>
#include <new>

#include "data/stream.h"

namespace tessary {

namespace {

// Recursive because loadContainer holds it while the table install takes it again.
std::recursive_mutex &containerMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

EmbeddedFileTable &table() {
    static EmbeddedFileTable instance;
    return instance;
}

// Names are keyed with backslashes, so a lookup with either separator finds the same entry.
std::string backslashed(std::string_view name) {
    std::string out(name);
    for (char &c : out)
        if (c == '/') c = '\\';
    return out;
}

}  // namespace

const EmbeddedFileTable &embeddedFileTable() { return table(); }

std::unique_lock<std::recursive_mutex> lockContainerStream() { return std::unique_lock(containerMutex()); }

const EmbeddedFileEntry *EmbeddedFileTable::find(const char *path) const {
    if (!path) return nullptr;
    std::string_view name(path);
    // A name without a slash is looked up as it is, with no converted copy.
    const size_t *slot =
        name.find('/') == std::string_view::npos ? byName_.find(name) : byName_.find(backslashed(name));
    return slot ? &entries_[*slot] : nullptr;
}

// The stream operations, with access to the registry's private state.
class EmbeddedFileAccess {
public:
    // Offsets count from filesBase, running from the entry's first byte to one past its last. The
    // generation is the install the window belongs to.
    struct Window {
        uint32_t start;
        uint32_t position;
        uint32_t end;
        uint64_t generation;
    };

    static Window *windowOf(SDL_RWops *rw) { return static_cast<Window *>(rw->hidden.unknown.data1); }

    static bool current(const Window *w) {
        const EmbeddedFileTable &t = table();
        return t.container_ && t.generation_ == w->generation;
    }

    static int seek(SDL_RWops *rw, int offset, int whence) {
        Window *w = windowOf(rw);
        int64_t base;
        switch (whence) {
        case RW_SEEK_SET: base = w->start; break;
        case RW_SEEK_CUR: base = w->position; break;
        case RW_SEEK_END: base = w->end; break;
        default: SDL_SetError("Unknown value for 'whence'"); return -1;
        }
        auto lock = lockContainerStream();
        EmbeddedFileTable &t = table();
        // The target stays inside the entry and inside the bytes the container holds, and never
        // goes below the start. With start 100 and end 200, a SET to 150 gives 250, which is cut
        // to 200, or to 180 if the container holds only 180 bytes past filesBase. The result is
        // returned relative to the start: 100 or 80.
        int64_t limit = std::max<int64_t>(0, t.containerSize_ - int64_t(t.filesBase_));
        int64_t target = std::clamp<int64_t>(base + offset, w->start, w->end);
        target = std::max<int64_t>(std::min(target, limit), w->start);
        w->position = uint32_t(target);
        // A stale window still records its position but leaves the shared stream alone.
        if (current(w)) SDL_RWseek(t.container_, int(int64_t(t.filesBase_) + target), RW_SEEK_SET);
        return int(target - w->start);
    }

    static int read(SDL_RWops *rw, void *out, int size, int maxnum) {
        Window *w = windowOf(rw);
        if (size <= 0 || maxnum <= 0 || w->position >= w->end) return 0;
        uint64_t remaining = w->end - w->position;
        uint64_t count = uint64_t(maxnum);
        // Only whole items are read: 10 bytes left with 4-byte items allows 2, and fewer bytes
        // than one item reads nothing.
        if (uint64_t(size) * count > remaining) count = remaining / uint64_t(size);
        if (count == 0) return 0;
        auto lock = lockContainerStream();
        if (!current(w)) return 0;
        EmbeddedFileTable &t = table();
        // Always position first: the archive and the game loader move the same stream between reads.
        if (SDL_RWseek(t.container_, int(int64_t(t.filesBase_) + w->position), RW_SEEK_SET) < 0) return 0;
        int got = SDL_RWread(t.container_, out, size, int(count));
        if (got <= 0) return 0;
        w->position += uint32_t(got) * uint32_t(size);
        return got;
    }

    static int write(SDL_RWops *, const void *, int, int) { return 0; }

    static int close(SDL_RWops *rw) {
        {
            auto lock = lockContainerStream();
            EmbeddedFileTable &t = table();
            // Install and forget reset the count, so a window from an older generation must not
            // take from the new one.
            if (t.generation_ == windowOf(rw)->generation) t.openStreams_ = std::max(0, t.openStreams_ - 1);
        }
        delete windowOf(rw);
        SDL_FreeRW(rw);
        return 0;
    }

    static SDL_RWops *open(const char *path) {
        auto lock = lockContainerStream();
        EmbeddedFileTable &t = table();
        if (!t.enabled_ || t.entries_.empty()) return nullptr;
        const EmbeddedFileEntry *entry = t.find(path);
        if (!entry) return nullptr;
        SDL_RWops *rw = SDL_AllocRW();
        if (!rw) return nullptr;
        // The allocation is nothrow, so a failure returns null through SDL's C interface instead
        // of throwing.
        auto *w = new (std::nothrow) Window{entry->offset, entry->offset, entry->offset + entry->size, t.generation_};
        if (!w) {
            SDL_FreeRW(rw);
            return nullptr;
        }
        rw->seek = seek;
        rw->read = read;
        rw->write = write;
        rw->close = close;
        rw->hidden.unknown.data1 = w;
        ++t.openStreams_;
        return rw;
    }

    static void install(SDL_RWops *container, uint32_t filesBase, std::vector<EmbeddedFileEntry> entries) {
        auto lock = lockContainerStream();
        EmbeddedFileTable &t = table();
        t.entries_ = std::move(entries);
        t.byName_.clear();
        for (size_t i = 0; i < t.entries_.size(); ++i) {
            RtString key(std::string_view(backslashed(t.entries_[i].name)));
            // For duplicate names the first entry wins.
            if (!t.byName_.contains(key)) t.byName_.insert(key, i);
        }
        t.filesBase_ = filesBase;
        t.enabled_ = true;
        t.openStreams_ = 0;
        t.container_ = container;
        ++t.generation_;
        t.containerSize_ = 0;
        if (container) {
            // The size is measured by seeking to the end, and the position is then restored for
            // the loader still reading. A failed seek counts as size 0.
            int here = SDL_RWtell(container);
            t.containerSize_ = std::max(0, SDL_RWseek(container, 0, RW_SEEK_END));
            SDL_RWseek(container, here, RW_SEEK_SET);
        }
    }

    static void forget(SDL_RWops *container) {
        auto lock = lockContainerStream();
        EmbeddedFileTable &t = table();
        // Only the stream that was installed is forgotten; any other stream leaves the table as it
        // is.
        if (!container || t.container_ != container) return;
        t.enabled_ = false;
        t.container_ = nullptr;
        t.entries_.clear();
        t.byName_.clear();
        t.openStreams_ = 0;
        ++t.generation_;
    }
};

void registerEmbeddedFiles(SDL_RWops *container, uint32_t filesBase, std::vector<EmbeddedFileEntry> entries) {
    EmbeddedFileAccess::install(container, filesBase, std::move(entries));
}

void forgetEmbeddedContainer(SDL_RWops *container) { EmbeddedFileAccess::forget(container); }

SDL_RWops *openEmbeddedFile(const char *path) { return path ? EmbeddedFileAccess::open(path) : nullptr; }

bool readEmbeddedFileTable(SDL_RWops *stream, uint32_t tablePosition, uint32_t tableEnd, uint32_t filesBase,
                           std::vector<EmbeddedFileEntry> &entries) {
    entries.clear();
    if (!stream || tableEnd < tablePosition || tableEnd - tablePosition < 4 || filesBase > tablePosition) return false;
    if (SDL_RWseek(stream, int(tablePosition), RW_SEEK_SET) != int(tablePosition)) return false;
    uint32_t count = readU32(stream);
    // The smallest entry is an empty name (one zero byte, or a two-byte length) and two numbers.
    uint32_t smallest = storedStringState().lengthPrefixed ? 10 : 9;
    // The count is bounded before reserving: 90 bytes after the count, with 9-byte entries, allows
    // at most 10.
    if (count > (tableEnd - tablePosition - 4) / smallest) return false;
    entries.reserve(count);
    uint32_t regionSize = tablePosition - filesBase;
    for (uint32_t i = 0; i < count; ++i) {
        EmbeddedFileEntry entry;
        entry.name = readName(stream).str();
        entry.offset = readU32(stream);
        entry.size = readU32(stream);
        int here = SDL_RWtell(stream);
        if (here < 0 || uint32_t(here) > tableEnd) return false;
        // Each file must lie between filesBase and the table. With a region of 1000, offset 900
        // and size 200 fails, and the subtraction keeps offset plus size from overflowing.
        if (entry.offset > regionSize || entry.size > regionSize - entry.offset) return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace tessary
