/*
 * Reads a resource archive's header and, for the indexed kind, an index from name to entry
 * position, then builds each resource on first request. The entry's 12-byte header gives its kind,
 * stored size and raw size; the payload is expanded when the two sizes differ, and the factory
 * makes the resource from it. Loaded resources are owned in loaded_, grouped by name, and
 * byResource_ records membership by pointer. Entry reads hold the container lock and put the
 * stream position back afterwards. unload, which the destructor also runs, destroys resources
 * before it closes the stream.
 */
#include "data/resource_archive.h"

#include <cstring>

#include "data/data_resources.h"
#include "data/decompress.h"
#include "data/embedded_file.h"
#include "data/owned_memory_stream.h"
#include "data/resource_factory.h"

namespace tessary {

namespace {

constexpr size_t kMaxVersionText = 256;

// The version text is zero-terminated whatever the name mode; a text without its zero is corrupt.
bool readVersionText(SDL_RWops *rw, RtString &version) {
    std::string text;
    for (;;) {
        uint8_t c = 0;
        // Reading stops at the first zero, but the length check runs before that zero is tested,
        // so a 255-character text passes while a 256-character one fails.
        if (SDL_RWread(rw, &c, 1, 1) != 1 || text.size() >= kMaxVersionText) return false;
        if (c == 0) break;
        text.push_back(char(c));
    }
    version = RtString(std::string_view(text));
    return true;
}

// Measures the size by seeking to the end and then back to the current position; 0 when the end
// cannot be reached.
int64_t streamSize(SDL_RWops *rw) {
    int here = SDL_RWtell(rw);
    int end = SDL_RWseek(rw, 0, RW_SEEK_END);
    SDL_RWseek(rw, here, RW_SEEK_SET);
    return end < 0 ? 0 : end;
}

// The expanded bytes of a compressed entry in a block of its raw size, or null. The block is not
// cleared first: a payload that does not expand is thrown away, whatever size it claimed.
uint8_t *expandEntryBlock(SDL_RWops *rw, const ArchiveEntryHeader &header) {
    // The stored block is freed on every path; the raw block is returned, for the caller to free,
    // only when both the read and the expansion succeed.
    uint8_t *stored = allocateBlock(header.storedSize);
    uint8_t *raw = stored ? allocateBlock(header.rawSize) : nullptr;
    bool ok = raw && readBytes(rw, stored, header.storedSize) == header.storedSize &&
              decompressBlock(stored, header.storedSize, raw, header.rawSize, true);
    freeBlock(stored);
    if (!ok) {
        freeBlock(raw);
        return nullptr;
    }
    return raw;
}

// The expanded payload of a compressed entry as a stream, or null.
SDL_RWops *expandEntry(SDL_RWops *rw, const ArchiveEntryHeader &header) {
    uint8_t *raw = expandEntryBlock(rw, header);
    return raw ? openOwnedMemoryStream(raw, header.rawSize) : nullptr;
}

}  // namespace

// The listed 2.1.x versions use length-prefixed, scrambled names with their own format index;
// 2.0.2 and 2.0.4 use neither; any other text gets length-prefixed, unscrambled names and index 0.
ArchiveVersionRule archiveVersionRule(const RtString &version) {
    if (version == "2.1.1") return {true, true, 0};
    if (version == "2.1.2") return {true, true, 2};
    if (version == "2.1.3") return {true, true, 3};
    if (version == "2.1.4") return {true, true, 4};
    if (version == "2.1.5") return {true, true, 5};
    if (version == "2.0.4" || version == "2.0.2") return {false, false, 0};
    return {true, false, 0};
}

// Checks by each kind's cast rather than by typeId, so a resource of another type whose cast
// answers passes; kinds without a cast must match typeId exactly.
Resource *asKind(Resource *resource, uint32_t kind) {
    if (!resource) return nullptr;
    switch (kind) {
    case ResourceKindSprite: return resource->asSprite() ? resource : nullptr;
    case ResourceKindCanvas: return resource->asCanvas() ? resource : nullptr;
    case ResourceKindFont: return resource->asFont() ? resource : nullptr;
    case ResourceKindTextData: return resource->asTextData() ? resource : nullptr;
    case ResourceKindBinaryData: return resource->asBinaryData() ? resource : nullptr;
    default: return resource->typeId() == kind ? resource : nullptr;
    }
}

ResourceArchive::~ResourceArchive() { unload(); }

LoadResult ResourceArchive::loadArchive(RWopsPtr &stream) {
    unload();
    SDL_RWops *rw = stream.get();
    if (!rw) return LoadResult::failure("No archive stream");
    char magic[4] = {};
    if (SDL_RWread(rw, magic, 1, 4) != 4) return LoadResult::failure("Archive shorter than its magic");
    bool indexed = std::memcmp(magic, "TSYI", 4) == 0;
    if (!indexed && std::memcmp(magic, "ZERA", 4) != 0)
        return LoadResult::failure("Not a resource archive (bad magic)");
    magic_.assign(magic, 4);

    // The shared name-reading state is reset, then set from the version's rule; readIndex and
    // every later readName decode names by it.
    StoredStringState &state = storedStringState();
    state.gameFormatVersion = 0;
    setNameMode(false);
    state.archiveFormatIndex = 0;
    if (!readVersionText(rw, version_)) return LoadResult::failure("Archive version text missing or too long");
    ArchiveVersionRule rule = archiveVersionRule(version_);
    setNameMode(rule.lengthPrefixed);
    state.scrambled = rule.scrambled;
    state.archiveFormatIndex = rule.formatIndex;

    uint8_t unused[12];
    if (SDL_RWread(rw, unused, 1, 12) != 12) return LoadResult::failure("Archive header cut short");
    for (int i = 0; i < 3; ++i) headerValues_[i] = u32At(unused + 4 * i);
    if (!indexed) return LoadResult::success();

    // Measured before the index so that readIndex can bound its count; later entry reads are
    // checked against it too.
    streamSize_ = streamSize(rw);
    LoadResult index = readIndex(rw);
    // On any failure the partial index is cleared and the stream is not taken, so the caller still
    // owns it.
    if (index && SDL_RWseek(rw, int(gameStart_), RW_SEEK_SET) != int(gameStart_))
        index = LoadResult::failure("Archive's game position cannot be reached");
    if (!index) {
        index_.clear();
        return index;
    }
    stream_ = std::move(stream);
    indexed_ = true;
    return LoadResult::success();
}

LoadResult ResourceArchive::readIndex(SDL_RWops *rw) {
    uint8_t head[8];
    if (SDL_RWread(rw, head, 1, 8) != 8) return LoadResult::failure("Archive index header cut short");
    gameStart_ = u32At(head);
    uint32_t count = u32At(head + 4);
    if (int64_t(gameStart_) > streamSize_) return LoadResult::failure("Archive's game position lies past its end");
    // Each entry is at least an empty name and a position.
    int64_t smallest = storedStringState().lengthPrefixed ? 6 : 5;
    // Bounds the count by the bytes left: a 1000-byte file with the index at 40 and
    // length-prefixed names allows at most (1000 - 40) / 6 = 160 entries.
    int here = SDL_RWtell(rw);
    if (here < 0 || int64_t(count) > (streamSize_ - here) / smallest)
        return LoadResult::failure("Archive index count larger than the file");
    for (uint32_t i = 0; i < count; ++i) {
        RtString name = readName(rw);
        uint8_t b[4];
        if (SDL_RWread(rw, b, 1, 4) != 4) return LoadResult::failure("Archive index cut short");
        index_.insert(name, u32At(b));
    }
    return LoadResult::success();
}

bool ResourceArchive::readEntryHeader(uint32_t position, ArchiveEntryHeader &header) const {
    SDL_RWops *rw = stream_.get();
    // streamSize_ stays 0 for a stream kept by keepContainerStream, so every position is rejected
    // for it.
    if (!rw || int64_t(position) + 12 > streamSize_) return false;
    auto lock = lockContainerStream();
    int saved = SDL_RWtell(rw);
    bool ok = SDL_RWseek(rw, int(position), RW_SEEK_SET) == int(position);
    uint8_t b[12];
    ok = ok && SDL_RWread(rw, b, 1, 12) == 12;
    SDL_RWseek(rw, saved, RW_SEEK_SET);
    if (!ok) return false;
    header = {u32At(b), u32At(b + 4), u32At(b + 8)};
    return true;
}

Resource *ResourceArchive::findLoaded(const RtString &name, uint32_t kind) const {
    const auto *list = loaded_.find(name);
    if (!list) return nullptr;
    for (const auto &resource : *list)
        if (resource->typeId() == kind) return resource.get();
    return nullptr;
}

Resource *ResourceArchive::findResource(const RtString &name, uint32_t kind) {
    RtString key = name.fileName();
    // findLoaded matches typeId exactly, so a sprite request for a name loaded only as another
    // type reaches loadEntry; keep then returns the loaded resource when the entry's stored name
    // and kind match it, and asKind decides whether that resource answers as a sprite.
    if (Resource *loaded = findLoaded(key, kind)) return asKind(loaded, kind);
    if (!indexed_ || !stream_) return nullptr;
    const uint32_t *position = index_.find(key);
    if (!position) return nullptr;
    // The container stream is shared with the embedded files, which other threads read.
    auto lock = lockContainerStream();
    SDL_RWops *rw = stream_.get();
    int saved = SDL_RWtell(rw);
    // loadEntry moves the stream freely under this lock; the saved position is restored whether or
    // not a resource was built.
    Resource *resource = loadEntry(*position);
    SDL_RWseek(rw, saved, RW_SEEK_SET);
    return asKind(resource, kind);
}

Resource *ResourceArchive::loadEntry(uint32_t position) {
    ArchiveEntryHeader header;
    if (!readEntryHeader(position, header) || header.kind == ResourceKindNone) return nullptr;
    int64_t payloadStart = int64_t(position) + 12;
    // The stored bytes must fit before the end, and the raw size is capped before any block is
    // allocated.
    if (int64_t(header.storedSize) > streamSize_ - payloadStart || header.rawSize > kMaxExpandedBlock) return nullptr;
    SDL_RWops *rw = stream_.get();
    if (SDL_RWseek(rw, int(payloadStart), RW_SEEK_SET) != int(payloadStart)) return nullptr;

    RWopsPtr expanded;
    SDL_RWops *payload = rw;
    // Equal sizes mean a raw entry, read straight from the archive stream; otherwise the factory
    // reads the expanded memory stream, which is released when expanded leaves scope.
    if (header.storedSize != header.rawSize) {
        expanded.reset(expandEntry(rw, header));
        if (!expanded) return nullptr;
        payload = expanded.get();
    }
    std::unique_ptr<Resource> created = createResource({header.kind, header.rawSize, payload, rw});
    // If keep finds a loaded resource of the same name and kind, it returns that one and the new
    // one is destroyed.
    return created ? keep(std::move(created)) : nullptr;
}

bool ResourceArchive::readEntryPayload(uint32_t position, ArchiveEntryHeader &header,
                                       std::vector<uint8_t> &payload) const {
    // Cleared at the start and again on failure, so a false result always comes with an empty
    // vector.
    payload.clear();
    if (!indexed_ || !readEntryHeader(position, header)) return false;
    int64_t payloadStart = int64_t(position) + 12;
    if (int64_t(header.storedSize) > streamSize_ - payloadStart || header.rawSize > kMaxExpandedBlock) return false;
    SDL_RWops *rw = stream_.get();
    // Locked after readEntryHeader, which takes the lock itself; the lock covers the seek, the
    // read and the restore of the position.
    auto lock = lockContainerStream();
    int saved = SDL_RWtell(rw);
    bool ok = SDL_RWseek(rw, int(payloadStart), RW_SEEK_SET) == int(payloadStart);
    if (ok && header.storedSize == header.rawSize) {
        payload.resize(header.rawSize);
        ok = readBytes(rw, payload.data(), header.rawSize) == header.rawSize;
    } else if (ok) {
        uint8_t *raw = expandEntryBlock(rw, header);
        ok = raw != nullptr;
        if (ok) payload.assign(raw, raw + header.rawSize);
        freeBlock(raw);
    }
    if (!ok) payload.clear();
    SDL_RWseek(rw, saved, RW_SEEK_SET);
    return ok;
}

Resource *ResourceArchive::keep(std::unique_ptr<Resource> resource) {
    // A resource whose own name and kind are loaded already gives way to the loaded one.
    if (Resource *loaded = findLoaded(resource->name, resource->typeId())) return loaded;
    return addResource(std::move(resource));
}

Resource *ResourceArchive::addResource(std::unique_ptr<Resource> resource) {
    if (!resource) return nullptr;
    Resource *raw = resource.get();
    if (byResource_.contains(raw)) return raw;
    // byResource_ records the pointer so hasResource and removeResource can answer without
    // searching the lists.
    auto *list = loaded_.find(raw->name);
    if (!list) list = &loaded_.insert(raw->name, {});
    list->push_back(std::move(resource));
    byResource_.insert(raw, raw->typeId());
    return raw;
}

bool ResourceArchive::hasResource(const Resource *resource) const { return resource && byResource_.contains(resource); }

void ResourceArchive::removeResource(Resource *resource) {
    if (!hasResource(resource)) return;
    byResource_.erase(resource);
    // Copied because erasing the list entry below destroys the resource, its name included.
    RtString name = resource->name;
    auto *list = loaded_.find(name);
    if (!list) return;
    std::erase_if(*list, [&](const std::unique_ptr<Resource> &held) { return held.get() == resource; });
    if (list->empty()) loaded_.erase(name);
}

// Casts findResource's answer to the requested type; null for an unknown name or for a resource
// that does not answer as that kind.
SpriteResource *ResourceArchive::findSprite(const RtString &name) {
    Resource *r = findResource(name, ResourceKindSprite);
    return r ? r->asSprite() : nullptr;
}

CanvasResource *ResourceArchive::findCanvas(const RtString &name) {
    Resource *r = findResource(name, ResourceKindCanvas);
    return r ? r->asCanvas() : nullptr;
}

FontResource *ResourceArchive::findFont(const RtString &name) {
    Resource *r = findResource(name, ResourceKindFont);
    return r ? r->asFont() : nullptr;
}

TextData *ResourceArchive::findTextData(const RtString &name) {
    Resource *r = findResource(name, ResourceKindTextData);
    return r ? r->asTextData() : nullptr;
}

BinaryData *ResourceArchive::findBinaryData(const RtString &name) {
    Resource *r = findResource(name, ResourceKindBinaryData);
    return r ? r->asBinaryData() : nullptr;
}

void ResourceArchive::keepContainerStream(RWopsPtr stream) {
    // When the held stream is passed in again, ownership is dropped from the argument so the
    // stream is not closed twice.
    if (!stream || stream.get() == stream_.get()) {
        (void)stream.release();  // already held as stream_
        return;
    }
    closeStream();
    stream_ = std::move(stream);
    streamSize_ = 0;
    indexed_ = false;
}

void ResourceArchive::closeStream() {
    if (stream_) {
        // Embedded files forget this container first, and the reset happens under the lock so that
        // no reader is partway through a read of it.
        forgetEmbeddedContainer(stream_.get());
        auto lock = lockContainerStream();
        stream_.reset();
    }
    indexed_ = false;
    streamSize_ = 0;
}

void ResourceArchive::unload() {
    // Resources may refer to the stream (deferred frames), so they go first.
    loaded_.clear();
    byResource_.clear();
    index_.clear();
    closeStream();
    magic_.clear();
    version_ = RtString();
    gameStart_ = 0;
    headerValues_[0] = headerValues_[1] = headerValues_[2] = 0;
}

}  // namespace tessary
