#pragma once
// A finished game: the player program with the game's data appended (or the same data in a ".dat"
// file beside it), closed by a 16-byte trailer that says where the parts begin.

#include <SDL/SDL.h>

#include <cstdint>

#include "data/load_result.h"
#include "data/rt_string.h"
#include "data/stream.h"

namespace tessary {

class ResourceArchive;

struct ExecutableDataTrailer {
    uint32_t archivePosition = 0;  // A
    uint32_t filesBase = 0;        // B: embedded file offsets count from here
    uint32_t tablePosition = 0;    // C: the embedded file table
};
constexpr uint32_t kTrailerSize = 16;

// True when the stream ends with the "TSYX" magic.
bool hasContainerTrailer(SDL_RWops *stream);
// Reads the trailer and checks that A <= B <= C lie inside the file before the trailer. Also gives
// the size of the whole stream.
bool readExecutableDataTrailer(SDL_RWops *stream, ExecutableDataTrailer &trailer, int64_t &streamSize);

// What loading a container needs from the game runtime. The shell implements it.
class EmbeddedGameHost {
public:
    virtual ~EmbeddedGameHost() = default;
    // The directory the program was started from, as the runtime keeps it.
    virtual RtString programDirectory() const = 0;
    // Called as soon as the file is known to be a container, before anything else is read.
    virtual void setEmbedded(bool on) = 0;
    // The archive of the rendering engine; it will own the container stream.
    virtual ResourceArchive &resourceArchive() = 0;
    // Loads the game file at the stream's position; positions inside it count from `baseOffset`.
    // The stream stays open (the archive owns it) for reading records on demand.
    virtual LoadResult loadGameData(SDL_RWops *stream, uint32_t baseOffset) = 0;
    // Switches to game mode with the loaded game's video mode.
    virtual void enterGameMode() = 0;
};

// Looks for the game beside the program: NAME.dat, then NAME.exe, then NAME, where NAME is
// `programName` without its extension, in the host's program directory. True with nothing loaded
// when none of them exists; a failure when the file found is not a container or its game does not load.
LoadResult loadEmbeddedGame(const RtString &programName, EmbeddedGameHost &host);

// Loads a container from an open stream (the stream is consumed either way): archive, game file,
// window icon and embedded file table.
LoadResult loadContainer(RWopsPtr stream, EmbeddedGameHost &host);

// The binary resource whose bytes are the window icon, as a BMP image.
inline constexpr const char *kGameIconName = "tsy Game Icon";

}  // namespace tessary
