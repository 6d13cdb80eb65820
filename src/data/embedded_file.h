#pragma once
// The files embedded in a game container, served as SDL streams that read through the one shared
// container stream.

#include <SDL/SDL.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "data/keyed_table.h"

namespace tessary {

struct EmbeddedFileEntry {
    uint32_t offset = 0;  // relative to the files base
    uint32_t size = 0;
    std::string name;  // as stored: a relative path, usually with backslashes
};

// The process-wide table of embedded files. Disabled and empty until a container registers one.
class EmbeddedFileTable {
public:
    bool enabled() const { return enabled_; }
    uint32_t filesBase() const { return filesBase_; }
    const std::vector<EmbeddedFileEntry> &entries() const { return entries_; }
    SDL_RWops *container() const { return container_; }
    int64_t containerSize() const { return containerSize_; }
    int openStreams() const { return openStreams_; }
    // The first entry whose name equals `path`, case-sensitively, with '/' and '\' counted as equal.
    const EmbeddedFileEntry *find(const char *path) const;

private:
    friend class EmbeddedFileAccess;
    bool enabled_ = false;
    uint32_t filesBase_ = 0;
    std::vector<EmbeddedFileEntry> entries_;
    // Entry index by name with every '/' read as '\'; the first entry of a name wins.
    KeyedTable<RtString, size_t> byName_{64, 60};
    SDL_RWops *container_ = nullptr;
    int64_t containerSize_ = 0;
    int openStreams_ = 0;
    // Streams opened under an earlier table read nothing once it has been replaced.
    uint64_t generation_ = 0;
};

const EmbeddedFileTable &embeddedFileTable();

// Installs a new table over `container` (borrowed, not owned), replacing the previous one.
void registerEmbeddedFiles(SDL_RWops *container, uint32_t filesBase, std::vector<EmbeddedFileEntry> entries);
// Disables the table when it reads from `container`, which is about to be closed.
void forgetEmbeddedContainer(SDL_RWops *container);

// A new stream over the entry named `path`, or null when the table is disabled or has no such entry.
SDL_RWops *openEmbeddedFile(const char *path);

// Held by everything that positions the shared container stream and reads from it, so that a seek
// and the read after it are one step for every thread (the audio thread reads embedded music).
std::unique_lock<std::recursive_mutex> lockContainerStream();

// Reads the table at `tablePosition`, which must end by `tableEnd`, under the current stored-string
// state. False when the count cannot fit, a name runs past the end, or an entry lies outside the
// data region [filesBase, tablePosition).
bool readEmbeddedFileTable(SDL_RWops *stream, uint32_t tablePosition, uint32_t tableEnd, uint32_t filesBase,
                           std::vector<EmbeddedFileEntry> &entries);

}  // namespace tessary
