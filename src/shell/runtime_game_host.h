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
    ResourceArchive &resourceArchive() override { return archive_; }
    bool loadGameData(SDL_RWops *stream, uint32_t baseOffset) override;
    void enterGameMode() override;

private:
    GameRuntime &runtime_;
    // Held here while the rendering engine has no archive of its own.
    ResourceArchive archive_;
};

// Loads the container at `path` (the player's --data option) into the runtime.
bool loadContainerFile(const char *path, RuntimeGameHost &host);

}  // namespace tessary
