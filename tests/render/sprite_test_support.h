#pragma once
// Helpers shared by the sprite tests: the archive's stored-string state, surfaces of each depth,
// and reading an encoded sprite back.

#include <SDL/SDL.h>

#include <memory>
#include <vector>

#include "authoring/archive_writer.h"
#include "authoring/sprite_encoder.h"
#include "data/resource_archive.h"
#include "data/stream.h"
#include "render/sprite_resource.h"

namespace tessary::testing_support {

// The stored-string state of a newest-version archive, restored when the scope ends.
class NewestArchiveState {
public:
    NewestArchiveState() : saved_(storedStringState()) {
        StoredStringState &s = storedStringState();
        s.lengthPrefixed = true;
        s.scrambled = true;
        s.archiveFormatIndex = 5;
        s.gameFormatVersion = 0;
    }
    ~NewestArchiveState() { storedStringState() = saved_; }

private:
    StoredStringState saved_;
};

struct SurfaceFree {
    void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

inline SurfacePtr makeSurface(int w, int h, int depth, uint32_t r, uint32_t g, uint32_t b) {
    return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, depth, r, g, b, 0));
}

// Reads a sprite payload from memory; the same stream serves as the archive stream.
struct ReadBack {
    std::vector<uint8_t> bytes;
    RWopsPtr stream;
    std::unique_ptr<SpriteResource> sprite;
};

inline ReadBack readBack(std::vector<uint8_t> payload) {
    ReadBack r;
    r.bytes = std::move(payload);
    r.stream.reset(SDL_RWFromConstMem(r.bytes.data(), int(r.bytes.size())));
    r.sprite = readSpriteResource(r.stream.get(), r.stream.get());
    return r;
}

// An archive written by the writer and loaded back from memory; the bytes outlive the archive.
// As in a container, resources load after the game file of version 29 has been read, so
// compressed entries are NRV2B; the stored-string state is restored afterwards.
struct LoadedArchive {
    StoredStringState saved = storedStringState();
    std::vector<uint8_t> bytes;
    ResourceArchive archive;
    ~LoadedArchive() {
        archive.unload();
        storedStringState() = saved;
    }
};

inline std::unique_ptr<LoadedArchive> loadArchiveOf(const std::vector<ArchiveEntrySpec> &entries) {
    ArchiveWriter writer;
    for (const ArchiveEntrySpec &e : entries) writer.add(e);
    auto loaded = std::make_unique<LoadedArchive>();
    loaded->bytes = writer.write();
    RWopsPtr stream(SDL_RWFromConstMem(loaded->bytes.data(), int(loaded->bytes.size())));
    if (!loaded->archive.loadArchive(stream)) return nullptr;
    storedStringState().gameFormatVersion = 29;
    return loaded;
}

inline ArchiveEntrySpec spriteEntry(const SpriteEncoder &encoder, const SpriteEncodeOptions &options,
                                    bool compressEntry = false) {
    ArchiveEntrySpec e;
    e.name = encoder.name().fileName();
    e.kind = ResourceKindSprite;
    e.payload = encoder.payload(options);
    e.compress = compressEntry;
    return e;
}

}  // namespace tessary::testing_support
