#pragma once
// The game runtime as a container load sees it: the program directory, the embedded flag, the
// resource archive that will own the container stream, the game file loader and game mode.

#include <memory>

#include "data/container.h"
#include "data/resource_archive.h"

namespace tessary {

class GameRuntime;

class RuntimeGameHost : public EmbeddedGameHost {
public:
    // The runtime must be destroyed first: it reads records from the stream the archive owns.
    explicit RuntimeGameHost(GameRuntime &runtime) : runtime_(runtime) {}

    RtString programDirectory() const override;
    void setEmbedded(bool on) override;
    // The rendering engine's archive, where sprites are found later; a private one when no engine runs.
    ResourceArchive &resourceArchive() override;
    LoadResult loadGameData(SDL_RWops *stream, uint32_t baseOffset) override;
    void enterGameMode() override;

private:
    GameRuntime &runtime_;
    ResourceArchive fallbackArchive_;
};

// Loads the container at `path` (the player's --data option) into the runtime.
LoadResult loadContainerFile(const char *path, RuntimeGameHost &host);

}  // namespace tessary
