/*
 * Passes each host call on to the GameRuntime. The resource archive comes from the current
 * SpriteEngine when it has one.
 */
#include "shell/runtime_game_host.h"

#include "data/data_file.h"
#include "render/sprite_engine.h"
#include "shell/game_runtime.h"

namespace tessary {

ResourceArchive &RuntimeGameHost::resourceArchive() {
    SpriteEngine *engine = SpriteEngine::current();
    // Without an engine or its archive, resources go to the host's own fallback archive.
    if (engine && engine->archive()) return *engine->archive();
    return fallbackArchive_;
}

RtString RuntimeGameHost::programDirectory() const { return runtime_.programDirectory; }

void RuntimeGameHost::setEmbedded(bool on) { runtime_.setEmbedded(on); }

LoadResult RuntimeGameHost::loadGameData(SDL_RWops *stream, uint32_t baseOffset) {
    return runtime_.loadGameData(stream, baseOffset);
}

void RuntimeGameHost::enterGameMode() { runtime_.setGameMode(true, true); }

// An unopenable path fails with its name in the reason; otherwise the stream is wrapped in
// RWopsPtr and handed to loadContainer.
LoadResult loadContainerFile(const char *path, RuntimeGameHost &host) {
    SDL_RWops *stream = openDataFile(path, "rb");
    if (!stream) return LoadResult::failure(std::string("Couldn't open ") + path);
    return loadContainer(RWopsPtr(stream), host);
}

}  // namespace tessary
