#pragma once
// The game's images, fonts and data resources: an index from name to entry read when the archive is
// loaded, and each resource loaded from its entry the first time it is asked for.

#include <SDL/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/keyed_table.h"
#include "data/load_result.h"
#include "data/resource.h"
#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

// The fixed part of an entry record.
struct ArchiveEntryHeader {
    uint32_t kind = 0;
    uint32_t storedSize = 0;
    uint32_t rawSize = 0;
};

// How the version text sets up the names read after it.
struct ArchiveVersionRule {
    bool lengthPrefixed;
    bool scrambled;
    int formatIndex;
};
ArchiveVersionRule archiveVersionRule(const RtString &version);

class ResourceArchive {
public:
    ResourceArchive() = default;
    ~ResourceArchive();
    ResourceArchive(const ResourceArchive &) = delete;
    ResourceArchive &operator=(const ResourceArchive &) = delete;

    // Reads the header and index at the stream's position, after unloading everything held. An
    // indexed ("TSYI") archive takes the stream, leaving `stream` empty, and leaves it at the
    // game start position; an older ("ZERA") one reads only its header and leaves the stream with
    // the caller, just past that header. False for any other magic or a corrupt index.
    LoadResult loadArchive(RWopsPtr &stream);

    // The resource of that name (its file-name part) answering as `kind`; loaded on first use.
    Resource *findResource(const RtString &name, uint32_t kind);
    SpriteResource *findSprite(const RtString &name);
    CanvasResource *findCanvas(const RtString &name);
    FontResource *findFont(const RtString &name);
    TextData *findTextData(const RtString &name);
    BinaryData *findBinaryData(const RtString &name);

    // Registers a resource made at run time under its name and kind; the archive owns it.
    Resource *addResource(std::unique_ptr<Resource> resource);
    bool hasResource(const Resource *resource) const;
    // Removes it from the archive and destroys it.
    void removeResource(Resource *resource);

    // Visits every loaded resource.
    template <typename F>
    void forEachResource(F &&visit) {
        loaded_.forEach([&](const RtString &, std::vector<std::unique_ptr<Resource>> &list) {
            for (auto &resource : list) visit(*resource);
        });
    }
    size_t loadedCount() const { return byResource_.size(); }

    // Destroys every loaded resource, clears the index and closes the stream.
    void unload();

    // Keeps a container stream open that an older archive did not take, so that it lives as long as
    // the archive; resources are still never loaded from it.
    void keepContainerStream(RWopsPtr stream);

    // The stream resources load from; null unless an indexed archive is loaded.
    SDL_RWops *stream() const { return indexed_ ? stream_.get() : nullptr; }
    // The container stream the archive owns, indexed or not.
    SDL_RWops *ownedStream() const { return stream_.get(); }

    // What the header said, for tools.
    const std::string &magic() const { return magic_; }
    const RtString &version() const { return version_; }
    uint32_t gameStart() const { return gameStart_; }
    // The three header values the player skips, kept so tools can write them back unchanged.
    const uint32_t *headerValues() const { return headerValues_; }
    // Name and entry position, in the order of the stored index.
    const KeyedTable<RtString, uint32_t> &index() const { return index_; }
    // Reads an entry's kind and sizes, leaving the stream where it was.
    bool readEntryHeader(uint32_t position, ArchiveEntryHeader &header) const;
    // An entry's payload as the factory would see it, expanded when it was stored compressed,
    // leaving the stream where it was. False, and no payload, when it lies outside the file or does
    // not expand.
    [[nodiscard]] bool readEntryPayload(uint32_t position, ArchiveEntryHeader &header,
                                        std::vector<uint8_t> &payload) const;

private:
    LoadResult readIndex(SDL_RWops *rw);
    Resource *loadEntry(uint32_t position);
    Resource *findLoaded(const RtString &name, uint32_t kind) const;
    Resource *keep(std::unique_ptr<Resource> resource);
    void closeStream();

    RWopsPtr stream_;
    bool indexed_ = false;
    int64_t streamSize_ = 0;
    std::string magic_;
    RtString version_;
    uint32_t gameStart_ = 0;
    uint32_t headerValues_[3] = {0, 0, 0};
    KeyedTable<RtString, uint32_t> index_{64, 60, true};
    // Loaded resources by name; each list holds the resources of that name, one per kind as a rule.
    KeyedTable<RtString, std::vector<std::unique_ptr<Resource>>> loaded_{64, 60};
    // Resource to its kind, so that membership is answered without touching the resource.
    KeyedTable<const Resource *, uint32_t> byResource_{64, 60};
};

// The resource itself when it answers as `kind` (a font answers as a sprite), else null.
Resource *asKind(Resource *resource, uint32_t kind);

}  // namespace tessary
