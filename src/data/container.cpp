/*
 * Recognises a game container by its 16-byte trailer and loads it in a fixed order: the resource
 * archive at A, the game file that follows it on the same stream, the window icon, then the
 * embedded file table at C, which is registered so that openDataFile can serve those files. The
 * archive ends up owning the one container stream, and the embedded streams later read through it
 * under the container lock. loadEmbeddedGame builds the candidate file names from the program's
 * own name and hands the first one that opens to loadContainer.
 */
#include "data/container.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/data_file.h"
#include "data/data_resources.h"
#include "data/embedded_file.h"
#include "data/resource_archive.h"

namespace tessary {

namespace {

// Seeking to the end gives the stream size. A stream shorter than a trailer, or one whose last
// four bytes are not the magic, is rejected before anything else in it is used.
bool readTrailerBytes(SDL_RWops *stream, uint8_t (&bytes)[kTrailerSize], int64_t &streamSize) {
    if (!stream) return false;
    int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (end < int(kTrailerSize)) return false;
    streamSize = end;
    return SDL_RWseek(stream, end - int(kTrailerSize), RW_SEEK_SET) >= 0 &&
           SDL_RWread(stream, bytes, 1, int(kTrailerSize)) == int(kTrailerSize) &&
           std::memcmp(bytes + 12, "TSYX", 4) == 0;
}

void setWindowIcon(ResourceArchive &archive) {
    BinaryData *icon = archive.findBinaryData(RtString(kGameIconName));
    // Without a video subsystem there is no window to give an icon to.
    if (!icon || icon->bytes.empty() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_RWops *memory = SDL_RWFromConstMem(icon->bytes.data(), int(icon->bytes.size()));
    if (SDL_Surface *surface = memory ? SDL_LoadBMP_RW(memory, 1) : nullptr) {
        SDL_WM_SetIcon(surface, nullptr);
        SDL_FreeSurface(surface);
    }
}

}  // namespace

bool hasContainerTrailer(SDL_RWops *stream) {
    uint8_t bytes[kTrailerSize];
    int64_t size = 0;
    return readTrailerBytes(stream, bytes, size);
}

bool readExecutableDataTrailer(SDL_RWops *stream, ExecutableDataTrailer &trailer, int64_t &streamSize) {
    uint8_t bytes[kTrailerSize];
    if (!readTrailerBytes(stream, bytes, streamSize)) return false;
    trailer = {u32At(bytes), u32At(bytes + 4), u32At(bytes + 8)};
    int64_t trailerStart = streamSize - kTrailerSize;
    // The three positions must rise in order and stay before the trailer: in a 1000-byte stream
    // the trailer starts at 984, so A=100, B=500, C=900 passes, while C=990 fails.
    return trailer.archivePosition <= trailer.filesBase && trailer.filesBase <= trailer.tablePosition &&
           int64_t(trailer.tablePosition) <= trailerStart;
}

LoadResult loadContainer(RWopsPtr stream, EmbeddedGameHost &host) {
    if (!hasContainerTrailer(stream.get())) return LoadResult::failure("Not a game: no container trailer");
    // The host is marked embedded as soon as the magic matches, even if the trailer then proves
    // corrupt.
    host.setEmbedded(true);
    ExecutableDataTrailer trailer;
    int64_t size = 0;
    if (!readExecutableDataTrailer(stream.get(), trailer, size))
        return LoadResult::failure("Corrupt container trailer");

    ResourceArchive &archive = host.resourceArchive();
    if (SDL_RWseek(stream.get(), int(trailer.archivePosition), RW_SEEK_SET) != int(trailer.archivePosition))
        return LoadResult::failure("Resource archive outside the file");
    if (LoadResult loaded = archive.loadArchive(stream); !loaded) return loaded;
    // An older archive leaves the stream with us; the archive keeps it open all the same.
    if (stream) archive.keepContainerStream(std::move(stream));
    SDL_RWops *rw = archive.ownedStream();

    // The game file starts where the archive's reading stopped, and that position becomes the base
    // its inner offsets count from.
    int gameStart = SDL_RWtell(rw);
    LoadResult game = gameStart < 0 ? LoadResult::failure("No game file after the archive")
                                    : host.loadGameData(rw, uint32_t(gameStart));
    if (!game) {
        archive.unload();
        return game;
    }
    host.enterGameMode();
    setWindowIcon(archive);

    SDL_ClearError();
    // The lock is held to the end, so no embedded stream moves the shared stream while the table
    // is read. The mutex is recursive, so registerEmbeddedFiles can take it again. Failures from
    // here on leave the archive and the game loaded.
    auto lock = lockContainerStream();
    if (SDL_RWseek(rw, int(trailer.tablePosition), RW_SEEK_SET) != int(trailer.tablePosition))
        return LoadResult::failure("Embedded file table outside the file");
    // A zero count means no embedded files. readEmbeddedFileTable seeks back and reads the count
    // again itself.
    if (readU32(rw) == 0) return LoadResult::success();
    std::vector<EmbeddedFileEntry> entries;
    uint32_t tableEnd = uint32_t(size - kTrailerSize);
    if (!readEmbeddedFileTable(rw, trailer.tablePosition, tableEnd, trailer.filesBase, entries)) {
        SDL_SetError("Corrupt embedded file table");
        return LoadResult::failure("Corrupt embedded file table");
    }
    registerEmbeddedFiles(rw, trailer.filesBase, std::move(entries));
    return LoadResult::success();
}

LoadResult loadEmbeddedGame(const RtString &programName, EmbeddedGameHost &host) {
    SDL_ClearError();
    RtString name = programName;
    // Only the file name's own extension goes: a dot in a directory name is part of the path.
    int32_t nameStart = std::max(name.findLast('\\'), name.findLast('/')) + 1;
    int32_t dot = name.findLast('.');
    // When the last dot is the file name's first character, the whole name counts as extension and
    // nothing is looked for. For example, "C:\games\run.exe" becomes "C:\games\run".
    if (dot == nameStart)
        name = RtString();
    else if (dot > nameStart)
        name = name.substring(0, dot);
    if (name.empty()) return LoadResult::success();
    RtString directory = host.programDirectory();
    RtString base = directory.empty() ? name : directory + "\\" + name;

    SDL_RWops *rw = openDataFile(base + ".dat", "rb");
    if (!rw) {
        rw = openDataFile(base + ".exe", "rb");
        // Each miss sets the "Couldn't open" error; clearing it keeps a missing candidate from
        // leaving an error behind.
        SDL_ClearError();
    }
    if (!rw) {
        rw = openDataFile(base, "rb");
        SDL_ClearError();
    }
    if (!rw) return LoadResult::success();
    return loadContainer(RWopsPtr(rw), host);
}

}  // namespace tessary
